// The wavelet form of DLL_ZoomVert2X: the image is decoded by the Quillet
// library (bound on first use through DLL_ConvertWL2YUV). Without a rectangle
// the engine doubles the field's lines itself; with one, the field is cut and
// resampled to twice the rectangle's height.
#include <vector>

#include "common/vidora_trace.h"
#include "vidora/convert_wl2yuv.h"
#include "vidora/zoom.h"
#include "zoom/zoom_window.h"

namespace {

using namespace brantel::vidora;

constexpr const char* kUnit = ".\\zoom.cpp";
constexpr int kWaveletWidth = 720;

// Decodes a 720 x fieldHeight image at 720 x height (twice the field height
// makes the engine double the lines); false when the image does not decode.
bool Decode(void* image, std::uint32_t size, int fieldHeight, int height, std::vector<std::uint8_t>& pixels,
            int* outWidth, int* outHeight) {
  pixels.assign(2 * static_cast<std::size_t>(kWaveletWidth) * height, 0);
  std::uint16_t w = kWaveletWidth, h = static_cast<std::uint16_t>(height);
  if (!DLL_ConvertWL2YUV(image, size, kWaveletWidth, static_cast<std::uint16_t>(fieldHeight), pixels.data(), w, h,
                         false))
    return false;
  // Never trust more than was asked for.
  *outWidth = w > kWaveletWidth ? kWaveletWidth : w;
  *outHeight = h > height ? height : h;
  return *outWidth > 0 && *outHeight > 0;
}

}  // namespace

void DLL_ZoomVert2X(void* waveletImage, std::uint32_t size, std::uint8_t* bmpOut, RECT* rect, bool ntsc) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_ZoomVert2X");
  VIDORA_STAT(kUnit, "waveletImage", static_cast<const void*>(waveletImage));
  VIDORA_STAT(kUnit, "size", static_cast<unsigned>(size));
  VIDORA_STAT(kUnit, "bmpOut", bmpOut);
  if (rect) Trace().Stat(kUnit, __LINE__, "rect", *rect);
  else Trace().Stat(kUnit, __LINE__, "rect", static_cast<const void*>(rect));
  VIDORA_STAT(kUnit, "ntsc", ntsc);
  const int fieldHeight = ntsc ? 243 : 288;
  try {
    std::vector<std::uint8_t> decoded;
    int width = 0, height = 0;
    if (!waveletImage || !Decode(waveletImage, size, fieldHeight, rect ? fieldHeight : 2 * fieldHeight, decoded, &width, &height))
      return WriteEmptyBmp(bmpOut);
    // Decoded rows are 2 x the requested width apart.
    if (!rect) {
      if (width != kWaveletWidth) return WriteEmptyBmp(bmpOut);
      return WriteUyvyBmp(decoded.data(), width, height, false, bmpOut);
    }
    std::vector<std::uint8_t> copy, resampled;
    const ZoomWindow window = SelectZoomWindow(decoded.data(), kWaveletWidth, height, rect, copy);
    if (!ResampleWindow(window, window.width, 2 * window.height, resampled)) return WriteEmptyBmp(bmpOut);
    WriteUyvyBmp(resampled.data(), window.width, 2 * window.height, false, bmpOut);
  } catch (...) {
    WriteEmptyBmp(bmpOut);
  }
}
