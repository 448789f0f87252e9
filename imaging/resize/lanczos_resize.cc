// DLL_ResizeYUV: Lanczos-3 resampling of a UYVY picture, a vertical pass into
// a work picture, then a horizontal pass over pixel pairs. Weights are not
// renormalised; sums are 32-bit integers in 1/65536 units.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "resize/lanczos_rows.h"
#include "resize/lanczos_taps.h"
#include "vidora/resize.h"

namespace {

using brantel::vidora::kLanczosTaps;
using brantel::vidora::LanczosTaps;
using brantel::vidora::LanczosTapsFor;

std::uint8_t Clamp(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

void VerticalPass(const std::uint8_t* src, int srcHeight, long stride, int rowBytes, std::uint8_t* work,
                  int dstHeight) {
  const float factor = static_cast<float>(dstHeight - 1) / static_cast<float>(srcHeight - 1);
  const auto row = brantel::vidora::LanczosRows().vertical;
  for (int y = 0; y < dstHeight; ++y) {
    const LanczosTaps taps = LanczosTapsFor(y, factor, srcHeight);
    const std::uint8_t* rows[kLanczosTaps];
    for (int k = 0; k < kLanczosTaps; ++k) rows[k] = src + (taps.first + (k < taps.count ? k : 0)) * stride;
    row(work + y * stride, rows, taps.weights, rowBytes);
  }
}

struct Sums {
  std::int32_t y = 0, u = 0, v = 0;
};

Sums Accumulate(const std::uint8_t* row, const LanczosTaps& taps) {
  Sums s;
  for (int k = 0; k < taps.count; ++k) {
    const int p = taps.first + k;
    const std::uint8_t* pair = row + 4 * (p / 2);
    const std::int32_t w = taps.weights[k];
    s.y += w * row[2 * p + 1];
    s.u += w * pair[0];
    s.v += w * pair[2];
  }
  return s;
}

void HorizontalPass(const std::uint8_t* work, long workStride, int srcWidth, int height, std::uint8_t* dst,
                    long dstStride, int dstWidth) {
  const float factor = static_cast<float>(dstWidth - 1) / static_cast<float>(srcWidth - 1);
  std::vector<LanczosTaps> taps(static_cast<std::size_t>(dstWidth) + 1);
  for (int x = 0; x <= dstWidth; ++x) taps[x] = LanczosTapsFor(x, factor, srcWidth);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = work + y * workStride;
    std::uint8_t* out = dst + y * dstStride;
    for (int x = 0; x + 1 < dstWidth; x += 2, out += 4) {
      const Sums a = Accumulate(in, taps[x]);
      const Sums b = Accumulate(in, taps[x + 1]);
      out[0] = Clamp(((a.u + b.u) / 2) >> 16);
      out[1] = Clamp(a.y >> 16);
      out[2] = Clamp(((a.v + b.v) / 2) >> 16);
      out[3] = Clamp(b.y >> 16);
    }
  }
}

}  // namespace

void DLL_ResizeYUV(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStride, std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStride) {
  if (srcWidth < 2 || srcHeight < 2 || dstWidth < 2 || dstHeight < 2 || srcStride < 2 * srcWidth ||
      dstStride < 2 * dstWidth)
    return;
  // The work picture keeps the source's row layout for dstHeight rows.
  const long stride = srcStride;
  const std::size_t workBytes = static_cast<std::size_t>(std::max(srcStride, dstStride)) *
                                static_cast<std::size_t>(std::max(srcHeight, dstHeight));
  std::uint8_t* work = new (std::nothrow) std::uint8_t[workBytes];
  if (!work) return;
  VerticalPass(src, srcHeight, stride, 2 * srcWidth, work, dstHeight);
  if (dstWidth == srcWidth) {
    // Factor 1: the horizontal pass would reproduce the rows.
    if (srcStride == dstStride)
      std::memcpy(dst, work, static_cast<std::size_t>(dstHeight) * dstStride);
    else
      for (int y = 0; y < dstHeight; ++y)
        std::memcpy(dst + static_cast<long>(y) * dstStride, work + y * stride, 2 * static_cast<std::size_t>(dstWidth));
  } else {
    HorizontalPass(work, stride, srcWidth, dstHeight, dst, dstStride, dstWidth);
  }
  delete[] work;
}
