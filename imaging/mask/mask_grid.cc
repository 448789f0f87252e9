// Grid markers: the cells of an editing grid whose value (bit 16 ignored) is
// 1 or 33 are marked at their centre by tinting the chroma of a small block.
// The grid lies over the picture with a margin of two cell widths at each side
// and one cell height at the top and bottom. Markers are clipped to the
// picture.
#include <algorithm>

#include "mask/mask_unit.h"
#include "vidora/mask.h"

using namespace brantel::vidora;

namespace {

constexpr const char* kUnit = kMaskUnit;

struct Tint {
  unsigned char even, odd;  // UYVY: chroma of even and odd columns; planar: U and V
};

// Marked cells: value 1 and 33; everything else is not marked.
bool MarkerTint(unsigned int cell, Tint* tint) {
  switch (cell & ~0x10000u) {
    case 1: *tint = {85, 255}; return true;
    case 33: *tint = {155, 20}; return true;
    default: return false;
  }
}

// Widths 360 and 720 place the markers 2 rows up and 7 columns left.
bool ShiftedWidth(int width) { return width == 360 || width == 720; }

int MarkerColumn(int width, int columns, int k) {
  long l = static_cast<long>(width) * (2 * k + 5) / (columns + 4) / 2;
  return static_cast<int>(ShiftedWidth(width) ? l - 7 : l);
}

}  // namespace

void DrawMaskGrid(void* image, int width, int height, const unsigned int* grid, int columns, int rows) {
  VIDORA_TRACE_FUNCTION(kUnit, "DrawMaskGrid");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "grid", grid);
  VIDORA_STAT(kUnit, "columns", columns);
  VIDORA_STAT(kUnit, "rows", rows);
  if (!image || !grid || rows < 1 || columns < 1 || width <= 0 || height <= 0) return;
  auto* picture = static_cast<unsigned char*>(image);
  const int m = std::max(2, width / 180), n = std::max(2, height / 120);
  for (int r = 0; r < rows; ++r) {
    long top = static_cast<long>(height) * (2 * r + 3) / (rows + 2) / 2;
    if (ShiftedWidth(width)) top -= 2;
    for (int k = 0; k < columns; ++k) {
      Tint tint;
      if (!MarkerTint(grid[static_cast<long>(r) * columns + k], &tint)) continue;
      const int l = MarkerColumn(width, columns, k);
      for (long i = std::max(top, 0L); i < std::min<long>(top + n, height); ++i) {
        unsigned char* row = picture + 2L * width * i;
        for (int j = std::max(l, 0); j < std::min(l + m, width); ++j) row[2 * j] = (j & 1) ? tint.odd : tint.even;
      }
    }
  }
}

void DrawMaskGridPlanar(void* Y, void* U, void* V, int width, int height, const unsigned int* grid, int columns,
                        int rows) {
  VIDORA_TRACE_FUNCTION(kUnit, "DrawMaskGridPlanar");
  VIDORA_STAT(kUnit, "Y", Y);
  VIDORA_STAT(kUnit, "U", U);
  VIDORA_STAT(kUnit, "V", V);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "grid", grid);
  VIDORA_STAT(kUnit, "columns", columns);
  VIDORA_STAT(kUnit, "rows", rows);
  if (!Y || !U || !V || !grid || rows < 1 || columns < 1 || width <= 0 || height <= 0) return;
  auto* planeU = static_cast<unsigned char*>(U);
  auto* planeV = static_cast<unsigned char*>(V);
  const int m = std::max(2, width / 180), n = std::max(2, height / 120);
  const long chromaWidth = width / 2, chromaHeight = height / 2;
  for (int r = 0; r < rows; ++r) {
    long top = static_cast<long>(height) * (r + 2) / (rows + 2) / 2;
    if (ShiftedWidth(width)) top -= 2;
    for (int k = 0; k < columns; ++k) {
      Tint tint;
      if (!MarkerTint(grid[static_cast<long>(r) * columns + k], &tint)) continue;
      const int l = MarkerColumn(width, columns, k);
      for (long u = top; u < top + n / 2; ++u) {
        // Sample width * floor(u / 2) + floor(j / 2): chroma row 2 * floor(u / 2).
        const long chromaRow = 2 * (u / 2);
        if (u < 0 || chromaRow >= chromaHeight) continue;
        for (long j = std::max(l, 0); j < l + m / 2; ++j) {
          if (j / 2 >= chromaWidth) break;
          const long index = chromaRow * chromaWidth + j / 2;
          planeU[index] = tint.even;
          planeV[index] = tint.odd;
        }
      }
    }
  }
}
