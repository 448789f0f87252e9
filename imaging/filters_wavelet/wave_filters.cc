// Contrast, saturation and sharpness of a compressed wavelet image, by
// rescaling the quantisers of chosen bands in place.
#include <algorithm>

#include "common/vidora_trace.h"
#include "filters_wavelet/key_segments.h"
#include "vidora/filters_wavelet.h"

using namespace brantel::vidora;

namespace {

// Unit label passed to every trace and statistic call below.
constexpr const char* kUnit = ".\\filters_wavelet.cpp";

// Bands whose quantisers sharpening raises, by output width.
bool SharpenBand(int width, int band) {
  // Widths other than 720, 360 and 176 raise only band 0; at 720 the chosen bands are 0..5 and
  // 9..11.
  switch (width) {
    case 720: return band <= 5 || (band >= 9 && band <= 11);
    case 360: return band >= 3 && band <= 11;
    case 176: return band >= 12 && band <= 20;
    default: return band == 0;
  }
}

}  // namespace

void WaveContrastFilter(unsigned char* WaveImage, unsigned int WaveImageSize, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "WaveContrastFilter");
  VIDORA_STAT(kUnit, "WaveImage", WaveImage);
  VIDORA_STAT(kUnit, "WaveImageSize", WaveImageSize);
  VIDORA_STAT(kUnit, "value", value);
  if (!WaveImage || value <= 0) return;
  // Values above 100 act as 100, so percent is 101..200: value 30 raises each luma quantiser by
  // 30%, for example from 1000 to 1300.
  const int percent = std::min(value, 100) + 100;
  ForEachKeySegment(WaveImage, WaveImageSize, [&](int band, std::size_t offset) {
    // Luma bands are those with band % 3 == 0. The first segment is visited too, when the image
    // holds its word.
    if (IsLumaBand(band)) ScaleSegmentQuantiser(WaveImage, offset, percent);
  });
}

void WaveSaturationFilter(unsigned char* WaveImage, unsigned int WaveImageSize, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "WaveSaturationFilter");
  VIDORA_STAT(kUnit, "WaveImage", WaveImage);
  VIDORA_STAT(kUnit, "WaveImageSize", WaveImageSize);
  VIDORA_STAT(kUnit, "value", value);
  if (!WaveImage || value <= 0) return;
  const int percent = std::min(value, 100) + 100;
  ForEachKeySegment(WaveImage, WaveImageSize, [&](int band, std::size_t offset) {
    // Only the U and V bands (band % 3 of 1 or 2) are scaled, with the same 101..200 percent.
    if (!IsLumaBand(band)) ScaleSegmentQuantiser(WaveImage, offset, percent);
  });
}

void WaveSharpenFilter(unsigned char* WaveImage, unsigned int WaveSize, int width, int height, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "WaveSharpenFilter");
  VIDORA_STAT(kUnit, "WaveImage", WaveImage);
  VIDORA_STAT(kUnit, "WaveSize", WaveSize);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  if (!WaveImage || width == 0 || height == 0 || value <= 0) return;
  // Twice the slope of the other filters: percent is 102..300, so value 50 doubles the chosen
  // quantisers.
  const int percent = 2 * std::min(value, 100) + 100;
  ForEachKeySegment(WaveImage, WaveSize, [&](int band, std::size_t offset) {
    if (SharpenBand(width, band)) ScaleSegmentQuantiser(WaveImage, offset, percent);
  });
}
