// Wavelet image to packed 4:2:2 pixels through the Quillet library, which is
// bound on first use (libquillet.so, from this library's directory or the
// loader path).
#pragma once

#include <cstdint>

extern "C" {

// Calls Quillet's ConvertWL2YUV with the same arguments and returns its
// result: the output (U Y0 V Y1 rows of 2 x outWidth bytes) or null. outWidth
// and outHeight are the requested size in and the output size out. Returns
// null, and never throws, when the Quillet library or its function cannot
// be bound.
void* DLL_ConvertWL2YUV(void* src, std::uint32_t length, std::uint16_t width, std::uint16_t height, void* dst,
                        std::uint16_t& outWidth, std::uint16_t& outHeight, bool lumaOnly);
}
