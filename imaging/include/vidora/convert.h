// Pixel conversion and blit kernels of the Vidora library: copies and
// conversions between planar YUV 4:2:0 (planes Y, U, V), packed YUV 4:2:2 in
// the byte order U Y0 V Y1 ("UYVY"), RGB32 (B, G, R, X), RGB24 (B, G, R) and a
// 24-bit BMP file image.
//
// Widths and heights are in pixels. The unit of each stride is part of each
// function's contract and is noted beside it. The functions check no
// arguments, report nothing and keep no state; any number of threads may
// convert different pictures at once.
//
// Sizes outside the grouped loops of the original kernels (widths that are not
// a multiple of 8, odd widths and heights) are converted exactly: nothing is
// written outside the destination rows and columns, and nothing is read
// outside the source planes. An odd final column of a packed 4:2:2 output and
// of the 4:2:0 chroma planes has no chroma pair and is left untouched.
#pragma once

#include <cstdint>

#include "winapi/types.h"

extern "C" {

// Copies of whole pictures. Strides are in bytes (for 4:2:0: bytes of the Y
// plane; the chroma planes use half of them). Each row copies at most the
// destination stride's bytes.
void BltYUV420Planar(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV, unsigned srcStride,
                     unsigned width, unsigned height, std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV,
                     unsigned dstStride);
// Y plane, then the interleaved chroma plane as width bytes x height/2 rows.
void BltNV12(const std::uint8_t* srcY, const std::uint8_t* srcUV, unsigned srcStride, unsigned width, unsigned height,
             std::uint8_t* dstY, std::uint8_t* dstUV, unsigned dstStride);
void BltYUV422(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
               unsigned dstStride);
void BltRGB24(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
              unsigned dstStride);
void BltRGB32(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
              unsigned dstStride);

// Planar 4:2:0 to UYVY; both output rows of a pair take the same chroma row.
// srcStride: bytes of the Y plane (chroma: srcStride / 2); dstStride: bytes.
void ConvertYUV420PToYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                            unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
                            unsigned dstStride);
// srcStride = width, the given dstStride (bytes).
void ConvertYUV420PlanarToYUV422Region(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                                       std::uint8_t* dst, unsigned width, unsigned height, unsigned dstStride);

// UYVY to planar 4:2:0; the chroma of odd rows is dropped (no averaging).
// srcStride: bytes; dstStride: bytes of the Y plane (chroma: dstStride / 2).
void ConvertYUV422ToYUV420P(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height,
                            std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, unsigned dstStride);
// srcStride = 2 * width, the given dstStride.
void ConvertYUV422ToYUV420PlanarRegion(const std::uint8_t* src, unsigned width, unsigned height, std::uint8_t* dstY,
                                       std::uint8_t* dstU, std::uint8_t* dstV, unsigned dstStride);
// srcStride = 2 * width, dstStride = width.
void DLL_Interleaved422toPlanes420(const std::uint8_t* src, unsigned width, unsigned height, std::uint8_t* dstY,
                                   std::uint8_t* dstU, std::uint8_t* dstV);

// Planar 4:2:0 (source strides width and width / 2) to RGB32 (B, G, R, 0) in
// 6-bit fixed point for the first 16 * ((width / 2) / 8) pixels of a row and
// single-precision floating point for the rest. dstStride counts 16-bit units
// (a row pitch of P bytes is passed as P / 2). Rows go in pairs sharing one
// chroma row; an odd last row is not converted.
void YUVPlanar420ToRGB(const std::uint8_t* Y, const std::uint8_t* U, const std::uint8_t* V, unsigned width,
                       unsigned height, std::uint16_t* dst, unsigned dstStride);

// UYVY to RGB32 in 8-bit fixed point; the fourth byte of each pixel holds its
// luma. dstStride in 32-bit pixels, srcStride in pixels (rounded down to
// even). Runs only on a processor with MMX or MMX extensions; otherwise the
// destination is left untouched.
void ConvertYUV2RGBFast(std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src, unsigned srcStride,
                        unsigned width, unsigned height);
// UYVY to RGB24, same arithmetic; dstStride in bytes, srcStride in pixels.
// Runs only on a processor with MMX.
void ConvertYUV2RGB24Fast(std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src, unsigned srcStride,
                          unsigned width, unsigned height);
// UYVY to RGB32 (B, G, R, 0) in floating point with chroma interpolated along
// the row where neighbouring chroma is close. dstStride in 32-bit pixels,
// srcStride in pixels; each row converts min(width, srcStride) / 2 pairs.
void ConvertYUV2RGBHiQ(std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src, unsigned srcStride,
                       unsigned width, unsigned height);

// One colour: U | Y << 8 | V << 16, top byte 0 with mode 1 and 0xFF otherwise.
std::uint32_t DLL_ConvertRGBtoYUV(int red, int green, int blue, int mode);

}  // extern "C"

// Planar 4:2:0 to UYVY with srcStride = width and dstStride = 2 * width.
void DLL_ConvertYUV420toYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                               std::uint8_t* dst, unsigned width, unsigned height);
// The same with the given srcStride (bytes of Y) and dstStride = 2 * width.
void DLL_ConvertYUV420toYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                               std::uint8_t* dst, unsigned width, unsigned height, unsigned srcStride);

// Writes a 24-bit BMP file image (54-byte header, bottom-up rows of B, G, R,
// no row padding) of a UYVY picture whose row stride is `width` pixels.
// With a rectangle, only that window is written: it is first clipped to the
// picture, then its left edge is rounded down to even and its width down to a
// multiple of 4, and the rounded right edge is written back into *rect.
// `out` must hold 54 + 3 * w * h bytes for the final size w x h. bmpWidth and
// bmpHeight are not written. On a failed allocation or an empty picture, out
// holds the 720 x 576 header template only.
void DLL_ConvertYUV2BMP(const std::uint8_t* src, int width, int height, RECT* rect, std::uint8_t* out, int& bmpWidth,
                        int& bmpHeight);
