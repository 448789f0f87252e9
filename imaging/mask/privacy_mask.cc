// Privacy rectangles on UYVY and planar pictures: black-out, or a mosaic of
// d x d blocks that each take the block's mean colour. Only whole blocks that
// end before the rectangle's last row and column are mosaicked.
#include <algorithm>

#include "filters/filters_unit.h"
#include "filters/kernel_isa.h"
#include "filters/selection.h"
#include "mask/mask_unit.h"
#include "mask/mosaic_kernels.h"
#include "vidora/mask.h"

using namespace brantel::vidora;

namespace {

constexpr const char* kUnit = kMaskUnit;

// Block size: 4/8 (fine) up to width 360, 8/16 above; index into the tables.
int BlockIndex(bool fine, int width) { return (fine ? 0 : 1) + (width > 360 ? 1 : 0); }

// Runs `block` over the grid of d x d blocks of the span whose ends lie
// strictly before the span's right column and bottom row.
template <typename Block>
void ForEachBlock(const Span& s, int d, Block block) {
  for (int by = s.top; by < s.bottom - d; by += d)
    for (int bx = s.left; bx < s.right - d; bx += d) block(bx, by);
}

// Clears bit 0 of the caller's left edge and clips a copy to the picture.
Span PrepareRect(RECT* rect, int width, int height) {
  rect->left &= ~1;
  return ClipSelection(rect, width, height);
}

}  // namespace

void DLL_PrivacyMask(unsigned char* image, int width, int height, RECT* rect, bool fine, bool blackout) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_PrivacyMask");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT_RECT(kUnit, "rect", rect);
  VIDORA_STAT(kUnit, "fine", fine);
  VIDORA_STAT(kUnit, "blackout", blackout);
  if (!image || width <= 0 || height <= 0 || !rect) return;
  const Span s = PrepareRect(rect, width, height);
  if (s.Empty()) return;
  const long rowBytes = 2L * width;
  if (blackout) {
    for (int y = s.top; y < s.bottom; ++y) {
      unsigned char* row = image + y * rowBytes;
      for (int j = s.left; j < s.right && j + 1 < width; j += 2) {
        row[2 * j] = 128;
        row[2 * j + 1] = 0;
        row[2 * j + 2] = 128;
        row[2 * j + 3] = 0;
      }
    }
    return;
  }
  const int index = BlockIndex(fine, width);
  const int d = 4 << index;
  const MosaicKernels& k = Mosaic();
  const MosaicBlockFn fn = HasMmxExtensions() ? k.tree[index] : k.mean[index];
  ForEachBlock(s, d, [&](int bx, int by) { fn(image + by * rowBytes + 2L * bx, rowBytes); });
}

void DLL_PlanarPrivacyMask(unsigned char* Y, unsigned char* U, unsigned char* V, int width, int height, RECT* rect,
                           bool fine, bool blackout) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_PlanarPrivacyMask");
  VIDORA_STAT(kUnit, "Y", Y);
  VIDORA_STAT(kUnit, "U", U);
  VIDORA_STAT(kUnit, "V", V);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT_RECT(kUnit, "rect", rect);
  VIDORA_STAT(kUnit, "fine", fine);
  VIDORA_STAT(kUnit, "blackout", blackout);
  if (!Y || width <= 0 || height <= 0 || !rect) return;
  const Span s = PrepareRect(rect, width, height);
  if (s.Empty()) return;
  if (blackout) {
    const int chromaWidth = width / 2, chromaHeight = height / 2;
    for (int i = s.top; i < s.bottom; ++i) {
      unsigned char* row = Y + static_cast<long>(i) * width;
      for (int j = s.left; j < s.right && j + 1 < width; j += 2) {
        row[j] = 0;
        row[j + 1] = 0;
        if (i / 2 >= chromaHeight) continue;
        const long c = static_cast<long>(i / 2) * chromaWidth + j / 2;
        if (U) U[c] = 128;
        if (V) V[c] = 128;
      }
    }
    return;
  }
  const int index = BlockIndex(fine, width);
  const int d = 4 << index;
  const MosaicBlockFn fn = Mosaic().planar[index];
  ForEachBlock(s, d, [&](int bx, int by) { fn(Y + static_cast<long>(by) * width + bx, width); });
}
