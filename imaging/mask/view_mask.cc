// The masking step of the masked views: a grid of colour cells stretched
// over a UYVY picture (or a rectangle of it) and painted or blended in.
// Each mask row is expanded once into per-pair colours and flags; the blend
// row kernels then run over every picture row that uses it.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "filters/kernel_isa.h"
#include "filters/selection.h"
#include "mask/blend_kernels.h"
#include "vidora/mask.h"

using namespace brantel::vidora;

namespace {

struct ExpandedRow {
  std::vector<std::uint32_t> colour, keep, blend;
  long maskRow = -1;
};

// A cell's pair value: bytes U, Y, V, Y from bytes 0, 1, 2, 1 of the cell.
inline std::uint32_t PairOf(std::uint32_t c) { return (c & 0x00FFFFFFu) | ((c & 0x0000FF00u) << 16); }

// Row n of the expanded row is the cell at mask column
// floor((firstPair + n) * 2 * stepX / 2^shift) of mask row `maskRow`.
void Expand(ExpandedRow& row, const unsigned int* mask, long maskWidth, long maskRow, int pairs, long firstPair,
            std::int64_t stepX, int shift) {
  row.maskRow = maskRow;
  const unsigned int* cells = mask + maskRow * maskWidth;
  for (int n = 0; n < pairs; ++n) {
    const long column = std::min<long>(static_cast<long>(((firstPair + n) * 2 * stepX) >> shift), maskWidth - 1);
    const std::uint32_t c = cells[column];
    row.colour[n] = PairOf(c);
    row.keep[n] = c == 0 ? 0xFFFFFFFFu : 0;
    row.blend[n] = (c & 0x80000000u) ? 0xFFFFFFFFu : 0;
  }
}

// Paints `pairs` pairs from column `left` of the rows [top, bottom). The mask
// is laid over a rectangle that starts `firstRow` rows and `firstPair` pairs
// before (top, left); steps are fixed point with `shift` fraction bits.
struct MaskPlacement {
  long left, top, bottom;
  int pairs;
  long firstRow, firstPair;
  std::int64_t stepX, stepY;
  int shift;
};

void PaintMask(unsigned short* image, long width, const unsigned int* mask, long maskWidth, long maskHeight,
               const MaskPlacement& m, BlendRowFn blendRow) {
  ExpandedRow row;
  try {
    row.colour.resize(m.pairs);
    row.keep.resize(m.pairs);
    row.blend.resize(m.pairs);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (long y = m.top; y < m.bottom; ++y) {
    const std::int64_t fromTop = m.firstRow + (y - m.top);
    const long maskRow = std::min<long>(static_cast<long>((fromTop * m.stepY) >> m.shift), maskHeight - 1);
    if (maskRow != row.maskRow) Expand(row, mask, maskWidth, maskRow, m.pairs, m.firstPair, m.stepX, m.shift);
    std::uint8_t* line = reinterpret_cast<std::uint8_t*>(image) + 2 * (y * width + m.left);
    blendRow(line, row.colour.data(), row.keep.data(), row.blend.data(), m.pairs);
  }
}

bool ValidMask(const unsigned short* image, long width, long height, const unsigned int* mask, long maskWidth,
               long maskHeight) {
  // Sizes beyond 32 bits would overflow the fixed-point steps.
  constexpr long kMax = 0x7FFFFFFF;
  return image && mask && width > 0 && height > 0 && maskWidth > 0 && maskHeight > 0 && width <= kMax &&
         height <= kMax && maskWidth <= kMax && maskHeight <= kMax;
}

}  // namespace

void ApplyViewMask(unsigned short* image, long width, long height, const unsigned int* mask, long maskWidth,
                   long maskHeight) {
  if (!ValidMask(image, width, height, mask, maskWidth, maskHeight)) return;
  MaskPlacement m{0, 0, height, static_cast<int>(width / 2), 0, 0, (static_cast<std::int64_t>(maskWidth) << 16) / width,
                  (static_cast<std::int64_t>(maskHeight) << 16) / height, 16};
  if (m.pairs > 0) PaintMask(image, width, mask, maskWidth, maskHeight, m, Blend().floor);
}

void ApplyViewMaskEx(unsigned short* image, long width, long height, const unsigned int* mask, long maskWidth,
                     long maskHeight, const RECT* srcRect) {
  if (!ValidMask(image, width, height, mask, maskWidth, maskHeight)) return;
  // The mask is stretched over the whole rectangle; only its part inside the
  // picture is painted, from an even column so pairs stay whole.
  RECT r{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  if (srcRect) r = *srcRect;
  if (r.right <= r.left || r.bottom <= r.top) return;
  Span s = ClipSelection(&r, static_cast<int>(width), static_cast<int>(height));
  s.left &= ~1;
  if (s.Empty()) return;
  MaskPlacement m;
  m.left = s.left;
  m.top = s.top;
  m.bottom = s.bottom;
  m.pairs = static_cast<int>(std::min<long>((s.right - s.left + 1) / 2, (width - s.left) / 2));
  m.firstRow = static_cast<long>(s.top) - r.top;
  m.firstPair = std::max<long>(0, (static_cast<long>(s.left) - r.left) / 2);
  m.stepX = (static_cast<std::int64_t>(maskWidth) << 24) / (static_cast<std::int64_t>(r.right) - r.left);
  m.stepY = (static_cast<std::int64_t>(maskHeight) << 24) / (static_cast<std::int64_t>(r.bottom) - r.top);
  m.shift = 24;
  if (m.pairs <= 0) return;
  PaintMask(image, width, mask, maskWidth, maskHeight, m, HasMmxExtensions() ? Blend().round : Blend().floor);
}
