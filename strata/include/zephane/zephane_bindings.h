// The entry points of the Strata codec library (libzephane.so) for libraries
// that bind it at run time by file name: plain C names that stay fixed,
// beside the C++ interface (zephane/*.h) that linked clients use. None of
// them throws: an exception inside becomes the failure result named below.
// The decoder object is opaque to the caller, who makes, uses and releases
// it only through these functions.
#pragma once

namespace Zephane {
class CStrataDecoder;
}

extern "C" {

// Zephane::WaveletDecompress with the same arguments, its result stored in
// *image. False, with *image null, when the call raised an exception.
bool ZephaneWaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                              void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly,
                              void** image) noexcept;

// A new Zephane::CStrataDecoder(width, height, ntsc); null when it cannot be
// made. Release it with ZephaneStrataDecoderDestroy.
Zephane::CStrataDecoder* ZephaneStrataDecoderCreate(int width, int height, bool ntsc) noexcept;
// decoder->Decode(frame, frameSize, image, *imageSize, targetWidth); -1 when
// it raised an exception.
int ZephaneStrataDecoderDecode(Zephane::CStrataDecoder* decoder, void* frame, int frameSize, void* image,
                               int* imageSize, int targetWidth) noexcept;
// Deletes the decoder (null is fine).
void ZephaneStrataDecoderDestroy(Zephane::CStrataDecoder* decoder) noexcept;

}  // extern "C"
