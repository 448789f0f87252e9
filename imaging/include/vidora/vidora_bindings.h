// The entry points of the Vidora library (libvidora.so) for libraries that
// bind it at run time by file name: plain C names that stay fixed, one for
// each C++ function they call, forwarding to the function of the same name
// without the prefix (vidora/*.h states what each does). Kernels that the
// unit headers already declare extern "C" (ConvertYUV422ToYUV420P in
// vidora/convert.h, DeinterlaceFramePlanar in vidora/deinterlace.h) are
// bound under those names.
#pragma once

#include <cstdint>

#include "winapi/types.h"

extern "C" {

// DLL_ConvertYUV420toYUV422 with a source stride.
void VidoraConvertYUV420toYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                                 std::uint8_t* dst, unsigned width, unsigned height, unsigned srcStride);

// DLL_PrivacyMask and DLL_PlanarPrivacyMask.
void VidoraPrivacyMask(unsigned char* image, int width, int height, RECT* rect, bool fine, bool blackout);
void VidoraPlanarPrivacyMask(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, RECT* rect,
                             bool fine, bool blackout);

// SharpenFilter, and SharpenFilterPlanar with separate destination planes.
void VidoraSharpenFilter(const unsigned char* src, int width, int height, unsigned char* dst, int value);
void VidoraSharpenFilterPlanar(const unsigned char* ySrc, const unsigned char* uSrc, const unsigned char* vSrc,
                               int width, int height, unsigned char* yDst, unsigned char* uDst, unsigned char* vDst,
                               int value);

void VidoraBrightnessContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                          int brightness, int contrast);
void VidoraContrastFilter(unsigned char* image, int width, int height, int value);
void VidoraContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                int value);
void VidoraBrightnessFilter(unsigned char* image, int width, int height, int value);
void VidoraBrightnessFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                  int value);

}  // extern "C"
