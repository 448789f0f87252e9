// The Vidora library's kernels that the decoders and picture helpers call,
// bound on first use by file name (libvidora.so: this library's directory,
// then the loader path), never linked. Each call forwards to the function of
// the same name (vidora/*.h states what it does) and returns false, having
// done nothing, when the library or the function cannot be bound.
#pragma once

#include <cstdint>

#include "winapi/types.h"

namespace brantel::pv_internals::vidora {

// Planar 4:2:0 (chroma rows of srcStride / 2 bytes) to packed U Y V Y rows of
// 2 * width bytes.
bool ConvertYUV420toYUV422(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                           unsigned width, unsigned height, unsigned srcStride);
// Packed U Y V Y rows (srcStride bytes) to planar 4:2:0 (Y rows of yStride
// bytes, chroma rows of yStride / 2); the chroma of odd rows is dropped.
bool ConvertYUV422ToYUV420P(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height,
                            std::uint8_t* y, std::uint8_t* u, std::uint8_t* v, unsigned yStride);

bool PrivacyMask(unsigned char* image, int width, int height, RECT* rect, bool fine, bool blackout);
bool PlanarPrivacyMask(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, RECT* rect,
                       bool fine, bool blackout);

bool SharpenFilter(const unsigned char* src, int width, int height, unsigned char* dst, int value);
bool SharpenFilterPlanar(const unsigned char* ySrc, const unsigned char* uSrc, const unsigned char* vSrc, int width,
                         int height, unsigned char* yDst, unsigned char* uDst, unsigned char* vDst, int value);
bool BrightnessContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                    int brightness, int contrast);
bool ContrastFilter(unsigned char* image, int width, int height, int value);
bool ContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int value);
bool BrightnessFilter(unsigned char* image, int width, int height, int value);
bool BrightnessFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int value);

// Motion-adaptive frame from four planar 4:2:0 fields with contiguous rows
// (f1 kept, f2 the other parity, f3 and f4 the fields before them).
bool DeinterlaceFramePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* const f1[3],
                            const std::uint8_t* const f2[3], const std::uint8_t* const f3[3],
                            const std::uint8_t* const f4[3], bool topField, int width, int fieldHeight);

}  // namespace brantel::pv_internals::vidora
