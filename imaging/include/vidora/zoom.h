// Zoom: a rectangle of a picture (or the whole picture) resampled with the
// Lanczos resampler (resize.h) and returned as a 24-bit BMP file image: a
// 54-byte header and bottom-up rows of B, G, R (no row padding; output widths
// are multiples of 4 wherever a rectangle or an output width is rounded).
//
// Rectangles are clipped to the picture, then their left edge is rounded down
// to even and their width down to a multiple of 4; the rounded right edge is
// written back. bmpOut must hold 54 + 3 x w x h bytes for the output size.
// When nothing can be produced (an allocation fails, a size below 2, a
// wavelet image that does not decode) bmpOut holds the header of an empty
// 0 x 0 image. None of them throws; each traces its entry.
#pragma once

#include <cstdint>

#include "winapi/types.h"

// outWidth is rounded down to a multiple of 4 and written back; colours by
// the floating-point conversion with interpolated chroma.
void DLL_Zoom(const std::uint8_t* src, int width, int height, RECT* rect, std::uint8_t* bmpOut, int& outWidth,
              int& outHeight);
// The same for a planar 4:2:0 picture (strides: width and width / 2).
void DLL_ZoomPlanar(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV, int width,
                    int height, RECT* rect, std::uint8_t* bmpOut, int& outWidth, int& outHeight);
// The rectangle (or picture) at its width and twice its height; colours by the
// 8-bit fixed-point conversion.
void DLL_ZoomVert2X(const std::uint8_t* src, int width, int height, RECT* rect, std::uint8_t* bmpOut);
// A wavelet image decoded through the Quillet library (720 wide, fields of 243
// rows with ntsc, else 288) at twice its field height; with a rectangle, the
// field is decoded, cut and resampled to the rectangle's width and twice its
// height.
void DLL_ZoomVert2X(void* waveletImage, std::uint32_t size, std::uint8_t* bmpOut, RECT* rect, bool ntsc);
