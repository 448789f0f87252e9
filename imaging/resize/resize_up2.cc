// Fast 2x enlargements: each sample is repeated on two output rows and
// followed by the mean of itself and its right neighbour.
#include <algorithm>
#include <cstring>

#include "vidora/resize.h"

void ResizeUp2_YUV422(const std::uint8_t* src, int width, int height, int /*srcStride*/, std::uint8_t* dst,
                      int dstStride) {
  if (width < 2 || height < 1) return;
  // The destination row step drops its two low bits: a dstStride of 1442 becomes 1440.
  const long rowStep = dstStride & ~3L;
  const int pairs = width / 2;
  for (int y = 0; y < height; ++y) {
    // srcStride is not used: source rows are taken as exactly 2 × width bytes apart.
    const std::uint8_t* in = src + static_cast<long>(y) * 2 * width;
    std::uint8_t* first = dst + 2L * y * rowStep;
    for (int p = 0; p < pairs; ++p, in += 4) {
      // m is the truncated mean of Y0 and Y1; the two output pairs carry the lumas Y0, m, m, Y1
      // with U and V repeated, e.g. Y0 = 10, Y1 = 13 gives m = 11.
      const std::uint8_t m = static_cast<std::uint8_t>((in[1] + in[3]) >> 1);
      std::uint8_t* out = first + 8L * p;
      out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = m;
      out[4] = in[0], out[5] = m, out[6] = in[2], out[7] = in[3];
    }
    // The finished row is copied to the next output row, which makes the vertical doubling.
    std::memmove(first + rowStep, first, 8 * static_cast<std::size_t>(pairs));
  }
}

namespace {

void Up2Plane(const std::uint8_t* src, int width, int height, std::uint8_t* dst, long dstStride) {
  if (width < 1 || height < 1) return;
  const std::uint8_t* end = src + static_cast<long>(width) * height;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = src + static_cast<long>(y) * width;
    std::uint8_t* out = dst + 2L * y * dstStride;
    for (int i = 0; i < width; ++i) {
      // Only the plane's very last sample has no right neighbour and is paired with itself, so its
      // mean is its own value.
      const std::uint8_t next = in + i + 1 < end ? in[i + 1] : in[i];
      out[2 * i] = in[i];
      out[2 * i + 1] = static_cast<std::uint8_t>((in[i] + next) >> 1);
    }
    std::memmove(out + dstStride, out, 2 * static_cast<std::size_t>(width));
  }
}

}  // namespace

void ResizeUp2_YUV420Planar(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV, int width,
                            int height, int /*unused*/, std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV,
                            int dstStride) {
  Up2Plane(srcY, width, height, dstY, dstStride);
  // Chroma planes are half the width and height, written at half the stride: 352 × 288 luma gives
  // 176 × 144 chroma.
  Up2Plane(srcU, width / 2, height / 2, dstU, dstStride / 2);
  Up2Plane(srcV, width / 2, height / 2, dstV, dstStride / 2);
}
