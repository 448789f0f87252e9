// What the drawing back end writes: a pen or brush colour brought into the
// bitmap's colour model, and the band of rows or columns a pen covers.
#pragma once

#include <cstdint>

#include "brantel/imaging/color.h"
#include "brantel/imaging/pen.h"
#include "brantel/imaging/pixel_format.h"

namespace brantel::imaging::draw {

// (A, Y, U, V) on the YUV formats, (A, R, G, B) on the RGB formats.
struct Ink {
  std::uint8_t a, c1, c2, c3;
};

// c0 stays the alpha. YUV bitmaps: RGB-family colours are converted, AVUY/VUY
// reordered. RGB bitmaps: YUV-family colours converted, ABGR/BGR reordered.
// Other formats: the components as they are.
Ink PrepareInk(const Color& color, PixelFormat format);

// The colour space an Ink is expressed in for a bitmap format (AYUV or ARGB).
ColorSpace InkSpace(PixelFormat format);

bool IsYuvFormat(PixelFormat format);

// The offsets start .. start + count - 1 across a line that a pen covers:
// count = the width truncated toward zero, start = trunc(-(width - 1) / 2)
// for a centred pen, else 0. Widths beyond any bitmap are limited.
struct Band {
  std::int64_t start;
  std::int64_t count;
};
Band PenBand(const Pen& pen);

// old + (((target - old) * (alpha + 1)) >> 8), arithmetic shift.
inline std::uint8_t BlendYuv(std::uint8_t old, std::uint8_t target, std::uint8_t alpha) {
  return static_cast<std::uint8_t>(old + (((target - old) * (alpha + 1)) >> 8));
}

}  // namespace brantel::imaging::draw
