// Colour components, the RGB <-> YUV arithmetic and conversion between spaces.
#include <algorithm>
#include <stdexcept>

#include "brantel/imaging/color.h"

namespace brantel::imaging {

namespace {

// The coefficients are single-precision constants evaluated in double.
std::uint8_t ClampTruncate(double value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

bool IsValid(ColorSpace space) { return space >= ARGB && space <= VUY; }
bool IsYuvFamily(ColorSpace space) { return space >= AYUV; }
// Spaces come in pairs with one component order: ARGB/RGB, ABGR/BGR, AYUV/YUV, AVUY/VUY.
int OrderOf(ColorSpace space) { return space / 2; }
// c1 and c3 exchanged relative to the family's first order (ABGR/BGR, AVUY/VUY).
bool IsSwapped(ColorSpace space) { return OrderOf(space) % 2 == 1; }
bool IsThreeComponent(ColorSpace space) { return space % 2 == 1; }

}  // namespace

std::uint8_t Color::GetComponent(unsigned index) const {
  if (index > 3) throw std::range_error("Color component index out of range");
  return static_cast<std::uint8_t>(raw_ >> (8 * (3 - index)));
}

std::uint8_t Color::SetComponent(unsigned index, std::uint8_t value) {
  const std::uint8_t previous = GetComponent(index);
  const unsigned shift = 8 * (3 - index);
  raw_ = (raw_ & ~(0xFFu << shift)) | (std::uint32_t{value} << shift);
  return previous;
}

void Color::ConvertRGBToYUV(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t& y, std::uint8_t& u,
                            std::uint8_t& v) {
  const double R = r, G = g, B = b;
  y = ClampTruncate(double{0.299f} * R + double{0.587f} * G + double{0.114f} * B);
  u = ClampTruncate(double{-0.16874f} * R - double{0.33126f} * G + double{0.5f} * B + 128.0);
  v = ClampTruncate(double{0.5f} * R - double{0.41869f} * G - double{0.08131f} * B + 128.0);
}

void Color::ConvertYUVToRGB(std::uint8_t y, std::uint8_t u, std::uint8_t v, std::uint8_t& r, std::uint8_t& g,
                            std::uint8_t& b) {
  const double Y = y, U = u - 128.0, V = v - 128.0;
  r = ClampTruncate(Y + double{1.402f} * V);
  g = ClampTruncate(Y - double{0.34414f} * U - double{0.71414f} * V);
  b = ClampTruncate(Y + double{1.772f} * U);
}

void Color::Convert(ColorSpace target) {
  const ColorSpace source = space_;
  space_ = target;
  if (!IsValid(source) || !IsValid(target) || OrderOf(source) == OrderOf(target)) return;

  std::uint8_t a, c1, c2, c3;
  Decompose(raw_, a, c1, c2, c3);
  // Bring the source into its family's first order: (R, G, B) or (Y, U, V).
  if (IsSwapped(source)) std::swap(c1, c3);
  if (IsYuvFamily(source) != IsYuvFamily(target)) {
    if (IsYuvFamily(target)) ConvertRGBToYUV(c1, c2, c3, c1, c2, c3);
    else ConvertYUVToRGB(c1, c2, c3, c1, c2, c3);
  }
  if (IsSwapped(target)) std::swap(c1, c3);
  if (IsThreeComponent(target)) a = 255;
  raw_ = Compose(a, c1, c2, c3);
}

}  // namespace brantel::imaging
