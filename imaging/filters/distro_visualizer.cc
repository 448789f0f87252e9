// Diagnostic bars of the luma, U or V distribution drawn into a UYVY picture:
// one column per level (up to the picture width), scaled by halving until the
// largest count fits the picture height.
#include <algorithm>
#include <cstdint>

#include "filters/filters_unit.h"
#include "vidora/filters.h"

using namespace brantel::vidora;

namespace {

constexpr const char* kUnit = kFiltersUnit;

enum class Channel { kLuma, kU, kV };

void Visualise(unsigned char* image, int width, int height, Channel channel) {
  const long pixels = static_cast<long>(width) * height;
  std::uint64_t counts[256] = {};
  if (channel == Channel::kLuma) {
    for (long i = 0; i < pixels; ++i) ++counts[image[2 * i + 1]];
  } else {
    const int offset = channel == Channel::kU ? 0 : 2;
    for (long pair = 0; pair < pixels / 2; ++pair) ++counts[image[4 * pair + offset]];
  }
  std::uint64_t largest = *std::max_element(counts, counts + 256);
  int shift = 0;
  while ((largest >> shift) > static_cast<std::uint64_t>(height)) ++shift;
  const long rowBytes = 2L * width;
  const int columns = std::min(width, 256);
  for (int i = 0; i < columns; ++i) {
    const long bar = static_cast<long>(counts[i] >> shift);
    for (long r = 0; r < bar; ++r) {
      if (channel == Channel::kLuma) {
        // Standing on the bottom row; the whole pair that holds column i.
        unsigned char* pair = image + (height - 1 - r) * rowBytes + 4L * (i / 2);
        if (4L * (i / 2) + 4 > rowBytes) break;
        pair[0] = 0;
        pair[1] = 255;
        pair[2] = 0;
        pair[3] = 255;
      } else {
        // Hanging from the top row; pixel i's chroma and luma bytes.
        unsigned char* pixel = image + r * rowBytes + 2L * i;
        pixel[0] = 0;
        pixel[1] = 0;
      }
    }
  }
}

}  // namespace

void LumaDistroVisualizer(unsigned char* image, int width, int height) {
  VIDORA_TRACE_FUNCTION(kUnit, "LumaDistroVisualizer");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  if (!image || width <= 0 || height <= 0) return;
  Visualise(image, width, height, Channel::kLuma);
}

void ChromaUDistroVisualizer(unsigned char* image, int width, int height) {
  VIDORA_TRACE_FUNCTION(kUnit, "ChromaUDistroVisualizer");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  if (!image || width <= 0 || height <= 0) return;
  Visualise(image, width, height, Channel::kU);
}

void ChromaVDistroVisualizer(unsigned char* image, int width, int height) {
  VIDORA_TRACE_FUNCTION(kUnit, "ChromaVDistroVisualizer");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  if (!image || width <= 0 || height <= 0) return;
  Visualise(image, width, height, Channel::kV);
}
