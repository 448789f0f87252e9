// Colour preparation and pen bands of the drawing back end.
#include "imaging/draw_ink.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brantel::imaging::draw {

namespace {
// No band needs to reach further than any bitmap's size.
constexpr double kBandLimit = 1 << 24;
}  // namespace

bool IsYuvFormat(PixelFormat format) { return format == PIX_FMT_YUV420P || format == PIX_FMT_YUV422; }

ColorSpace InkSpace(PixelFormat format) { return IsYuvFormat(format) ? AYUV : ARGB; }

// The alpha stays in a; c1..c3 are brought into the order and model of the bitmap format, and
// other formats keep the components as stored.
Ink PrepareInk(const Color& color, PixelFormat format) {
  Ink ink;
  Color::Decompose(color.GetRaw(), ink.a, ink.c1, ink.c2, ink.c3);
  const ColorSpace space = color.GetColorSpace();
  const bool rgbOrder = space == ARGB || space == RGB;
  const bool bgrOrder = space == ABGR || space == BGR;
  const bool yuvOrder = space == AYUV || space == YUV;
  const bool vuyOrder = space == AVUY || space == VUY;
  if (IsYuvFormat(format)) {
    // The swap comes first so the conversion sees R, G, B order.
    if (bgrOrder || vuyOrder) std::swap(ink.c1, ink.c3);
    if (rgbOrder || bgrOrder) Color::ConvertRGBToYUV(ink.c1, ink.c2, ink.c3, ink.c1, ink.c2, ink.c3);
  } else if (format == PIX_FMT_RGB24 || format == PIX_FMT_RGBA32) {
    // On RGB bitmaps, VUY-family colours are reordered to Y, U, V first, so the YUV conversion
    // receives them in that order.
    if (bgrOrder || vuyOrder) std::swap(ink.c1, ink.c3);
    if (yuvOrder || vuyOrder) Color::ConvertYUVToRGB(ink.c1, ink.c2, ink.c3, ink.c1, ink.c2, ink.c3);
  }
  return ink;
}

Band PenBand(const Pen& pen) {
  // Clamping to 2^24 keeps the int64 casts below defined; a NaN width gives start 0 and count 0.
  const double width = std::clamp(static_cast<double>(pen.GetWidth()), -kBandLimit, kBandLimit);
  const double w = std::isnan(width) ? 0.0 : std::trunc(width);
  // A centred pen of width 5 gives start trunc(-2) = -2, offsets -2..2; width 4 gives trunc(-1.5)
  // = -1, offsets -1..2.
  const double s = pen.GetAlignment() == PenAlignmentCenter && !std::isnan(width) ? std::trunc(-(width - 1) / 2) : 0.0;
  return {static_cast<std::int64_t>(s), std::max<std::int64_t>(0, static_cast<std::int64_t>(w))};
}

}  // namespace brantel::imaging::draw
