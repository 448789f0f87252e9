// Automatic luma stretch: the luma range seen inside a window of the picture
// is widened towards 0..255 by value percent.
#include <algorithm>

#include "filters/kernel_isa.h"
#include "vidora/filters.h"

using namespace brantel::vidora;

void DynamicExtFilter(unsigned char* image, int width, int height, int value) {
  if (!image || width <= 0 || height <= 0 || value <= 0 || !HasMmxExtensions()) return;
  const int v = std::min(value, 100);
  // The window leaves out the border where overlays and blanking sit:
  // rows 8 .. height-9, columns 20 .. width-13.
  int lo = 255, hi = 0;
  bool seen = false;
  for (int y = 8; y <= height - 9; ++y) {
    const unsigned char* row = image + 2L * width * y;
    for (int x = 20; x <= width - 13; ++x) {
      int l = row[2 * x + 1];
      lo = std::min(lo, l);
      hi = std::max(hi, l);
      seen = true;
    }
  }
  if (!seen || (hi == 255 && lo == 0) || hi == lo) return;
  const int newLow = lo - lo * v / 100;
  const int newHigh = hi + (255 - hi) * v / 100;
  const int gain = std::min(65535, (newHigh - newLow) * 8192 / (hi - lo));
  const long pixels = static_cast<long>(width) * height;
  for (long i = 0; i < pixels; ++i) {
    int d = std::max(0, 8 * image[2 * i + 1] - 8 * lo);
    int y = newLow + static_cast<int>((static_cast<unsigned>(d) * static_cast<unsigned>(gain)) >> 16);
    image[2 * i + 1] = static_cast<unsigned char>(std::min(255, y));
  }
}
