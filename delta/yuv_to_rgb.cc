// ConvertYUV2RGB: packed 4:2:2 to 32-bit pixels in 8-bit fixed point.
#include <algorithm>
#include <cstdint>

#include "quillet/wavelet_utils.h"

namespace {

// Intermediate chroma terms are held to the signed 16-bit range before they are added to luma.
int Saturate16(int v) { return std::clamp(v, -32768, 32767); }
uint32_t Clamp8(int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); }

// Packs B into bits 0-7, G into 8-15 and R into 16-23, each clamped to 0-255, with the luma byte
// itself kept in bits 24-31.
uint32_t Pixel(int y, int b, int g, int r) {
  return Clamp8(y + b) | Clamp8(y + g) << 8 | Clamp8(y + r) << 16 | static_cast<uint32_t>(y) << 24;
}

}  // namespace

void ConvertYUV2RGB(unsigned int* rgb, int rgbStride, unsigned int* yuv, long yuvStride, long width, long height) {
  if (rgb == nullptr || yuv == nullptr || width <= 0 || height <= 0) return;
  const auto* src = reinterpret_cast<const uint8_t*>(yuv);
  // Each source pixel pair is 4 bytes, so a stride of 720 gives 1440 bytes per row.
  const ptrdiff_t srcRowBytes = static_cast<ptrdiff_t>(yuvStride / 2) * 4;
  for (long row = 0; row < height; ++row) {
    const uint8_t* s = src + row * srcRowBytes;
    unsigned int* d = rgb + static_cast<ptrdiff_t>(row) * rgbStride;
    for (long j = 0; j < width / 2; ++j, s += 4, d += 2) {
      // Bytes are U, Y0, V, Y1, so both pixels of a pair share one chroma pair.
      const int u = s[0] - 128;
      const int v = s[2] - 128;
      // The factors are in 1/256 steps: u = 100 gives (453 * 100) >> 8 = 176.
      const int b = Saturate16((453 * u) >> 8);
      const int g = Saturate16(Saturate16((-88 * u + 1) >> 8) + Saturate16((-183 * v + 1) >> 8));
      const int r = Saturate16((359 * v) >> 8);
      d[0] = Pixel(s[1], b, g, r);
      d[1] = Pixel(s[3], b, g, r);
    }
  }
}
