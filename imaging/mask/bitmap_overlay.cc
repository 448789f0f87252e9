// A 24- or 32-bit bitmap painted into a UYVY picture, pair by pair, with one
// colour treated as transparent. Colours go to YUV with the full-range BT.601
// weights in 16-bit fixed point; a pair's chroma comes from its first pixel.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "mask/mask_unit.h"
#include "vidora/mask.h"
#include "winapi/gdi.h"

using namespace brantel::vidora;

namespace {

constexpr const char* kUnit = kMaskUnit;

inline std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

inline int Luma(int r, int g, int b) { return (19595 * r + 38469 * g + 7471 * b) >> 16; }

struct Key {
  int red, green, blue;
  bool Matches(const std::uint8_t* bgr) const { return bgr[0] == blue && bgr[1] == green && bgr[2] == red; }
};

// Writes one bitmap row of `pairs` pixel pairs into a picture row.
void PaintRow(const std::uint8_t* src, int pixelBytes, int pairs, const Key& key, std::uint8_t* dst) {
  for (int n = 0; n < pairs; ++n, src += 2 * pixelBytes, dst += 4) {
    const std::uint8_t* p1 = src;
    const std::uint8_t* p2 = src + pixelBytes;
    if (key.Matches(p1) || key.Matches(p2)) continue;
    const int b = p1[0], g = p1[1], r = p1[2];
    dst[0] = Clamp(((32768 * b - 11058 * r - 21709 * g) >> 16) + 128);
    dst[1] = Clamp(Luma(r, g, b));
    dst[2] = Clamp(((32768 * r - 5328 * b - 27439 * g) >> 16) + 128);
    dst[3] = Clamp(Luma(p2[2], p2[1], p2[0]));
  }
}

}  // namespace

void DLL_PrintBitmapOverYUV(unsigned char* image, int width, int height, HBITMAP bitmap, int x, int y, int keyRed,
                            int keyGreen, int keyBlue, bool bottomUp) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_PrintBitmapOverYUV");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "bitmap", bitmap);
  VIDORA_STAT(kUnit, "x", x);
  VIDORA_STAT(kUnit, "y", y);
  VIDORA_STAT(kUnit, "keyRed", keyRed);
  VIDORA_STAT(kUnit, "keyGreen", keyGreen);
  VIDORA_STAT(kUnit, "keyBlue", keyBlue);
  VIDORA_STAT(kUnit, "bottomUp", bottomUp);
  if (!image || width <= 0 || height <= 0) return;
  BITMAP bm;
  if (GetObjectA(bitmap, sizeof bm, &bm) == 0) return;
  if (bm.bmBitsPixel * bm.bmPlanes < 24) return;
  if (bm.bmBitsPixel != 24 && bm.bmBitsPixel != 32) return;
  const int pixelBytes = bm.bmBitsPixel / 8;
  const long bitmapRows = std::labs(static_cast<long>(bm.bmHeight));
  if (bm.bmWidth <= 0 || bitmapRows == 0 || bm.bmWidthBytes <= 0) return;
  // Bits without a direct address are fetched into a buffer of this call's
  // own, so concurrent overlays cannot share one.
  const std::uint8_t* bits = static_cast<const std::uint8_t*>(bm.bmBits);
  std::unique_ptr<std::uint8_t[]> fetched;
  if (!bits) {
    const long size = static_cast<long>(bm.bmWidthBytes) * bitmapRows;
    fetched.reset(new (std::nothrow) std::uint8_t[size]);
    if (!fetched || GetBitmapBits(bitmap, size, fetched.get()) != size) return;
    bits = fetched.get();
  }
  x &= ~1;
  const long rows = std::min<long>(height - static_cast<long>(y), bitmapRows);
  // Bitmap pixels that fit in a row of the bitmap and in the picture.
  const long usable = std::min<long>(bm.bmWidth & ~1L, bm.bmWidthBytes / pixelBytes & ~1L);
  // Parts left of or above the picture are skipped.
  const long skipColumns = x < 0 ? -static_cast<long>(x) : 0;
  const long w = std::min<long>(usable - skipColumns, static_cast<long>(width) - (x + skipColumns));
  if (rows <= 0 || w < 2) return;
  const Key key{keyRed, keyGreen, keyBlue};
  for (long k = 0; k < rows; ++k) {
    const long target = bottomUp ? y + rows - 1 - k : y + k;
    if (target < 0 || target >= height) continue;
    const std::uint8_t* src = bits + k * bm.bmWidthBytes + skipColumns * pixelBytes;
    std::uint8_t* dst = image + 2L * (target * width + x + skipColumns);
    PaintRow(src, pixelBytes, static_cast<int>(w / 2), key, dst);
  }
}
