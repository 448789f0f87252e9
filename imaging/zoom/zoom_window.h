// Shared steps of the zoom functions: the window of a picture a rectangle
// selects, and BMP images of UYVY pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "winapi/types.h"

namespace brantel::vidora {

// The part of a UYVY picture (rows 2 x width bytes) a zoom works on.
struct ZoomWindow {
  const std::uint8_t* pixels = nullptr;  // first pixel
  long stride = 0;                       // bytes between rows
  int width = 0, height = 0;
};

// With a rectangle: clipped to the picture, left rounded down to even, width
// down to a multiple of 4, the right edge written back; the rows are copied
// into `copy`. Without: the whole picture.
ZoomWindow SelectZoomWindow(const std::uint8_t* src, int width, int height, RECT* rect,
                            std::vector<std::uint8_t>& copy);

// The header of an empty (0 x 0) BMP image.
void WriteEmptyBmp(std::uint8_t* bmpOut);

// A BMP image of a contiguous UYVY picture (8-bit fixed-point colours), or of
// the floating-point conversion with interpolated chroma when hiq is set.
void WriteUyvyBmp(const std::uint8_t* uyvy, int width, int height, bool hiq, std::uint8_t* bmpOut);

// Resamples a window to width x height into a contiguous UYVY picture;
// false when a size is below 2.
bool ResampleWindow(const ZoomWindow& window, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace brantel::vidora
