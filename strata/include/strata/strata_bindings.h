// The entry points of the older Strata library (libstrata.so) for libraries
// that bind it at run time by file name: plain C names that stay fixed,
// beside the C++ interface of strata/strata.h. None of them throws: an
// exception inside becomes the failure result named below. The decoder
// object is opaque to the caller, who makes, uses and releases it only
// through these functions.
#pragma once

class CStrataDecoder;

extern "C" {

// WaveletDecompress with the same arguments, its result stored in *image.
// False, with *image null, when the call raised an exception.
bool StrataWaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                             void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly,
                             void** image) noexcept;

// A new CStrataDecoder(width, height, lineStandard); null when it cannot be
// made. Release it with StrataDecoderDestroy.
CStrataDecoder* StrataDecoderCreate(int width, int height, bool lineStandard) noexcept;
// decoder->Decode(data, size, out, *outSize); -1 when it raised an exception.
int StrataDecoderDecode(CStrataDecoder* decoder, void* data, int size, void* out, int* outSize) noexcept;
// Deletes the decoder (null is fine).
void StrataDecoderDestroy(CStrataDecoder* decoder) noexcept;

}  // extern "C"
