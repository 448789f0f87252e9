// DLL_Zoom, DLL_ZoomPlanar and the UYVY form of DLL_ZoomVert2X: the window a
// rectangle selects, resampled and written as a BMP image.
#include <vector>

#include "common/vidora_trace.h"
#include "vidora/convert.h"
#include "vidora/zoom.h"
#include "zoom/zoom_window.h"

namespace {

using namespace brantel::vidora;

constexpr const char* kUnit = ".\\zoom.cpp";

// Traces the rectangle's fields when there is one, else the null pointer itself.
void StatRect(int line, const RECT* rect) {
  if (rect) Trace().Stat(kUnit, line, "rect", *rect);
  else Trace().Stat(kUnit, line, "rect", static_cast<const void*>(rect));
}

// Selects the window, resamples it to outWidth x outHeight and writes the BMP; the copy and
// resampled buffers live until the BMP is written.
void ZoomTo(const std::uint8_t* src, int width, int height, RECT* rect, std::uint8_t* bmpOut, int outWidth,
            int outHeight, bool hiq) {
  // Vector allocations can throw; any exception ends in an empty BMP rather than leaving the call.
  try {
    std::vector<std::uint8_t> copy, resampled;
    const ZoomWindow window = SelectZoomWindow(src, width, height, rect, copy);
    // ResampleWindow refuses windows or outputs under 2 x 2, such as a rectangle narrower than 4
    // pixels, which SelectZoomWindow narrows to 0 columns.
    if (!ResampleWindow(window, outWidth, outHeight, resampled)) return WriteEmptyBmp(bmpOut);
    WriteUyvyBmp(resampled.data(), outWidth, outHeight, hiq, bmpOut);
  } catch (...) {
    // A failed allocation: nothing is produced.
    WriteEmptyBmp(bmpOut);
  }
}

}  // namespace

void DLL_Zoom(const std::uint8_t* src, int width, int height, RECT* rect, std::uint8_t* bmpOut, int& outWidth,
              int& outHeight) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_Zoom");
  VIDORA_STAT(kUnit, "src", src);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  StatRect(__LINE__, rect);
  VIDORA_STAT(kUnit, "bmpOut", bmpOut);
  VIDORA_STAT(kUnit, "outWidth", outWidth);
  VIDORA_STAT(kUnit, "outHeight", outHeight);
  // The caller sees the rounded width through the reference: 642 becomes 640. This makes each
  // high-quality BMP row a whole number of 4-byte groups.
  outWidth &= ~3;
  ZoomTo(src, width, height, rect, bmpOut, outWidth, outHeight, true);
}

void DLL_ZoomPlanar(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV, int width,
                    int height, RECT* rect, std::uint8_t* bmpOut, int& outWidth, int& outHeight) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_ZoomPlanar");
  VIDORA_STAT(kUnit, "srcY", srcY);
  VIDORA_STAT(kUnit, "srcU", srcU);
  VIDORA_STAT(kUnit, "srcV", srcV);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  StatRect(__LINE__, rect);
  VIDORA_STAT(kUnit, "bmpOut", bmpOut);
  VIDORA_STAT(kUnit, "outWidth", outWidth);
  VIDORA_STAT(kUnit, "outHeight", outHeight);
  try {
    // Rounds outWidth as DLL_Zoom would, so the caller gets the same width back even when no image
    // is made.
    if (width < 2 || height < 2) {
      outWidth &= ~3;
      return WriteEmptyBmp(bmpOut);
    }
    // Two bytes per pixel of packed 4:2:2: 720 x 576 needs 829440 bytes.
    std::vector<std::uint8_t> uyvy(2 * static_cast<std::size_t>(width) * height);
    ConvertYUV420PToYUV422(srcY, srcU, srcV, static_cast<unsigned>(width), static_cast<unsigned>(width),
                           static_cast<unsigned>(height), uyvy.data(), 2u * static_cast<unsigned>(width));
    // The packed copy is contiguous, rows 2 x width bytes apart, as DLL_Zoom expects of src.
    DLL_Zoom(uyvy.data(), width, height, rect, bmpOut, outWidth, outHeight);
  } catch (...) {
    WriteEmptyBmp(bmpOut);
  }
}

void DLL_ZoomVert2X(const std::uint8_t* src, int width, int height, RECT* rect, std::uint8_t* bmpOut) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_ZoomVert2X");
  VIDORA_STAT(kUnit, "src", src);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  StatRect(__LINE__, rect);
  VIDORA_STAT(kUnit, "bmpOut", bmpOut);
  try {
    std::vector<std::uint8_t> copy, resampled;
    const ZoomWindow window = SelectZoomWindow(src, width, height, rect, copy);
    // Same width, twice the rows: a 100 x 50 window becomes 100 x 100, with no high-quality pass.
    if (!ResampleWindow(window, window.width, 2 * window.height, resampled)) return WriteEmptyBmp(bmpOut);
    WriteUyvyBmp(resampled.data(), window.width, 2 * window.height, false, bmpOut);
  } catch (...) {
    WriteEmptyBmp(bmpOut);
  }
}
