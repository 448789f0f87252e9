// One RGB colour to a packed YUV colour word (full-range BT.601 factors, in
// double precision, truncated toward zero and clamped to 0..255).
#include <algorithm>

#include "vidora/convert.h"

namespace {

// Clamping before the conversion gives the same byte as truncating first and
// clamping after, and keeps huge inputs away from an out-of-range conversion.
std::uint32_t ToByte(double x) { return static_cast<std::uint32_t>(std::clamp(x, 0.0, 255.0)); }

}  // namespace

extern "C" std::uint32_t DLL_ConvertRGBtoYUV(int red, int green, int blue, int mode) {
  const double r = red, g = green, b = blue;
  const std::uint32_t y = ToByte(0.299 * r + 0.587 * g + 0.114 * b);
  const std::uint32_t u = ToByte(0.5 * b - 0.33126 * g - 0.16874 * r + 128.0);
  const std::uint32_t v = ToByte(0.5 * r - 0.41869 * g - 0.08131 * b + 128.0);
  const std::uint32_t top = mode == 1 ? 0u : 0xFFu;
  return u | y << 8 | v << 16 | top << 24;
}
