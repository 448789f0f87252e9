// UYVY to RGB32 in floating point with chroma refined along the row: where a
// pair's neighbours on both sides are within 4 of its own chroma, each of its
// two pixels takes the parabola through the three samples evaluated a quarter
// step to its side; elsewhere both pixels take the pair's chroma.
#include <cstdlib>

#include "convert/yuv_float.h"
#include "vidora/convert.h"

namespace {

// The refined chroma of the first and second pixel of a pair.
struct ChromaPair {
  float first, second;
};

ChromaPair Refine(int prev, int cur, int next, bool interior) {
  const float c = static_cast<float>(cur);
  if (!interior || std::abs(prev - cur) >= 5 || std::abs(next - cur) >= 5) return {c, c};
  const float b = 0.5f * static_cast<float>(next - prev);
  const float a = 0.5f * static_cast<float>(next + prev - 2 * cur);
  return {c - 0.25f * b + 0.0625f * a, c + 0.25f * b + 0.0625f * a};
}

}  // namespace

extern "C" void ConvertYUV2RGBHiQ(std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src, unsigned srcStride,
                                  unsigned width, unsigned height) {
  // Callers pass width == srcStride; converting the smaller keeps the writes
  // inside the destination row and the reads inside the source row.
  const unsigned pairs = (width < srcStride ? width : srcStride) / 2;
  const std::size_t srcPitch = static_cast<std::size_t>(srcStride / 2) * 4;
  const std::size_t dstPitch = static_cast<std::size_t>(dstStride) * 4;
  for (unsigned row = 0; row < height; ++row) {
    const std::uint8_t* s = src + row * srcPitch;
    std::uint8_t* d = dst + row * dstPitch;
    for (unsigned p = 0; p < pairs; ++p, d += 8) {
      const bool interior = p > 0 && p + 1 < pairs;
      const std::uint8_t* cur = s + 4 * p;
      const std::uint8_t* prev = interior ? cur - 4 : cur;
      const std::uint8_t* next = interior ? cur + 4 : cur;
      const ChromaPair u = Refine(prev[0], cur[0], next[0], interior);
      const ChromaPair v = Refine(prev[2], cur[2], next[2], interior);
      brantel::vidora::YuvToBgrFloat(cur[1], u.first - 128.0f, v.first - 128.0f, d);
      brantel::vidora::YuvToBgrFloat(cur[3], u.second - 128.0f, v.second - 128.0f, d + 4);
      d[3] = 0;
      d[7] = 0;
    }
  }
}
