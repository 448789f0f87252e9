// The window a zoom rectangle selects, its resampling, and BMP images of the
// result. The header and the fixed-point pixels come from DLL_ConvertYUV2BMP;
// the floating-point colours replace its pixels row by row.
#include "zoom/zoom_window.h"

#include <algorithm>
#include <cstring>

#include "vidora/convert.h"
#include "vidora/resize.h"

namespace brantel::vidora {

ZoomWindow SelectZoomWindow(const std::uint8_t* src, int width, int height, RECT* rect,
                            std::vector<std::uint8_t>& copy) {
  ZoomWindow w;
  w.pixels = src;
  // Rows are 2 bytes per pixel; negative sizes clamp to 0.
  w.stride = 2L * std::max(width, 0);
  w.width = std::max(width, 0);
  w.height = std::max(height, 0);
  // Without a rectangle the window points straight into src and copy stays untouched.
  if (!rect) return w;
  // Left is rounded down to even so the window starts on a whole two-pixel UYVY group, and the
  // width is then rounded down to a multiple of 4: left 3, right 11 gives left 2 and 8 columns,
  // and right is written back as 10.
  const long left = std::clamp<long>(rect->left, 0, w.width) & ~1L;
  const long right = std::clamp<long>(rect->right, 0, w.width);
  const long top = std::clamp<long>(rect->top, 0, w.height);
  const long bottom = std::clamp<long>(rect->bottom, 0, w.height);
  const long cols = std::max(right - left, 0L) & ~3L;
  const long rows = std::max(bottom - top, 0L);
  rect->left = static_cast<LONG>(left);
  rect->right = static_cast<LONG>(left + cols);
  copy.resize(static_cast<std::size_t>(2 * cols * rows));
  // A window narrower than 4 pixels has no columns and copies nothing (its
  // rows would be copies into an empty buffer).
  if (cols > 0)
    for (long y = 0; y < rows; ++y)
      std::memcpy(copy.data() + y * 2 * cols, src + (top + y) * w.stride + 2 * left,
                  static_cast<std::size_t>(2 * cols));
  // The window now points into copy, so copy must outlive every use of it; its rows are
  // contiguous.
  w.pixels = copy.data();
  w.stride = 2 * cols;
  w.width = static_cast<int>(cols);
  w.height = static_cast<int>(rows);
  return w;
}

void WriteEmptyBmp(std::uint8_t* bmpOut) {
  RECT none{0, 0, 0, 0};
  int unused = 0;
  const std::uint8_t nothing = 0;
  DLL_ConvertYUV2BMP(&nothing, 0, 0, &none, bmpOut, unused, unused);
}

void WriteUyvyBmp(const std::uint8_t* uyvy, int width, int height, bool hiq, std::uint8_t* bmpOut) {
  int unused = 0;
  DLL_ConvertYUV2BMP(uyvy, width, height, nullptr, bmpOut, unused, unused);
  if (!hiq || width < 2 || height < 1) return;
  std::vector<std::uint8_t> rgb32(4 * static_cast<std::size_t>(width));
  // Pixel data follows the 54-byte header; each row is 3 x width bytes with no padding, which
  // fills a whole BMP row when width is a multiple of 4, as DLL_Zoom makes it.
  std::uint8_t* pixels = bmpOut + 54;
  const std::size_t pitch = 3 * static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    ConvertYUV2RGBHiQ(rgb32.data(), static_cast<unsigned>(width), uyvy + 2L * width * y,
                      static_cast<unsigned>(width), static_cast<unsigned>(width), 1);
    // BMP rows run bottom up: source row 0 of 480 goes to row 479.
    std::uint8_t* out = pixels + static_cast<std::size_t>(height - 1 - y) * pitch;
    // Keeps the first 3 of the 4 bytes the converter writes per pixel.
    for (int x = 0; x < width; ++x) std::memcpy(out + 3 * x, &rgb32[4 * static_cast<std::size_t>(x)], 3);
  }
}

bool ResampleWindow(const ZoomWindow& window, int width, int height, std::vector<std::uint8_t>& out) {
  if (window.width < 2 || window.height < 2 || width < 2 || height < 2) return false;
  out.assign(2 * static_cast<std::size_t>(width) * height, 0);
  DLL_ResizeYUV(window.pixels, window.width, window.height, static_cast<int>(window.stride), out.data(), width,
                height, 2 * width);
  return true;
}

}  // namespace brantel::vidora
