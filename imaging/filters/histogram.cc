// Luma histograms of UYVY pictures: equalisation, counting and matching.
#include <cstdint>
#include <cstring>

#include "filters/filters_unit.h"
#include "filters/kernel_isa.h"
#include "vidora/filters.h"

using namespace brantel::vidora;

namespace {

constexpr const char* kUnit = kFiltersUnit;

void ApplyLumaTable(unsigned char* image, long pixels, const std::uint8_t table[256]) {
  for (long i = 0; i < pixels; ++i) image[2 * i + 1] = table[image[2 * i + 1]];
}

// Counts the luma of the first `pixels` pixels; with the MMX extensions the
// pixels are counted four at a time, so the last 1 to 3 of a count that is
// not a multiple of 4 stay uncounted.
void CountLuma(const unsigned char* image, long pixels, std::uint64_t counts[256]) {
  std::memset(counts, 0, 256 * sizeof counts[0]);
  if (HasMmxExtensions()) pixels &= ~3L;
  for (long i = 0; i < pixels; ++i) ++counts[image[2 * i + 1]];
}

}  // namespace

void LumaHistogramFilter(unsigned char* image, int width, int height) {
  VIDORA_TRACE_FUNCTION(kUnit, "LumaHistogramFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  if (!image || width <= 0 || height <= 0) return;
  // Count a window that leaves out a sixteenth at each side.
  std::uint32_t counts[256] = {};
  const int mx = width / 16, my = height / 16;
  std::uint32_t n = 0;
  for (int y = my; y < height - my; ++y) {
    const unsigned char* row = image + 2L * width * y;
    for (int x = mx; x < width - mx; ++x) ++counts[row[2 * x + 1]];
    n += static_cast<std::uint32_t>(width - 2 * mx);
  }
  if (n == 0) return;
  // Clip 5 % at each end.
  const std::uint64_t clip = static_cast<std::uint64_t>(n) * 5 / 100;
  int low = 0, high = 0;
  std::uint64_t sum = 0;
  for (int k = 0; k < 256; ++k) {
    sum += counts[k];
    if (sum >= clip) { low = k; break; }
  }
  sum = 0;
  for (int k = 255; k >= 0; --k) {
    sum += counts[k];
    if (sum >= clip) { high = k; break; }
  }
  std::uint8_t table[256];
  for (int k = 0; k < 256; ++k) table[k] = k < low ? 0 : 255;
  // Level k maps to trunc(S * 255 / N), S the count of levels low..k. The
  // quotient is exact: a single-precision 1/N would put exact quotients one
  // short (a window of one level would reach 254, not 255, for most N).
  std::uint64_t running = 0;
  for (int k = low; k <= high; ++k) {
    running += counts[k];
    const std::uint64_t v = running * 255 / n;
    table[k] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
  }
  ApplyLumaTable(image, static_cast<long>(width) * height, table);
}

void BuildLumaHistogramFilter(const unsigned char* image, int width, int height, unsigned int* histogram) {
  VIDORA_TRACE_FUNCTION(kUnit, "BuildLumaHistogramFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "histogram", histogram);
  if (!image || !histogram || width <= 0 || height <= 0) return;
  std::uint64_t counts[256];
  CountLuma(image, static_cast<long>(width) * height, counts);
  for (int k = 0; k < 256; ++k) histogram[k] = static_cast<unsigned int>(counts[k]);
}

void ForceLumaHistogramFilter(unsigned char* image, int width, int height, const unsigned int* histogram) {
  VIDORA_TRACE_FUNCTION(kUnit, "ForceLumaHistogramFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "histogram", histogram);
  if (!image || !histogram || width <= 0 || height <= 0) return;
  const long pixels = static_cast<long>(width) * height;
  std::uint64_t own[256];
  CountLuma(image, pixels, own);
  std::int64_t target[256], source[256];
  std::int64_t t = 0, s = 0;
  for (int k = 0; k < 256; ++k) {
    target[k] = t += histogram[k];
    source[k] = s += static_cast<std::int64_t>(own[k]);
  }
  std::uint8_t table[256];
  int previous = 0;
  for (int k = 0; k < 256; ++k) {
    // First target level at or after the previous result that covers S[k];
    // a target that runs out before S[k] ends at level 255.
    int c = previous;
    while (c < 255 && target[c] < source[k]) ++c;
    if (c > 0 && source[k] - target[c - 1] < target[c] - source[k]) --c;
    if (c > previous + 2) c = previous + 2;
    table[k] = static_cast<std::uint8_t>(c);
    previous = c;
  }
  ApplyLumaTable(image, pixels, table);
}
