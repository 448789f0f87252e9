// The entry point of the Quillet library (libquillet.so) for libraries that
// bind it at run time by file name: a plain C name that stays fixed, beside
// the C++ interface of quillet/wavelet_utils.h.
#pragma once

#include "quillet/api.h"

extern "C" {

// ConvertWL2YUV with the requested and resulting size passed by pointer; it
// returns the same result and never throws.
QUILLET_API void* QuilletConvertWL2YUV(void* src, unsigned long length, unsigned short width, unsigned short height,
                                       void* dst, unsigned short* outWidth, unsigned short* outHeight,
                                       bool lumaOnly) noexcept;

}  // extern "C"
