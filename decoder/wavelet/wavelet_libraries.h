// The libraries the wavelet-family decoders bind on first use, by file name
// (never linked): libzephane.so (the Strata codec, with the engine pool),
// libstrata.so (the older outside Strata library, the fallback) and
// libvidora.so (the 4:2:2 to 4:2:0 conversion). A library or symbol that is
// missing, and any exception thrown inside one, counts as a fault of that
// library.
#pragma once

class CStrataDecoder;
namespace Zephane {
class CStrataDecoder;
}

namespace brantel::wavelet {

// WaveletDecompress of the Zephane library; when that faults or is missing,
// the same call to the older Strata library. False when both fault or are
// missing, and when the engine refuses the image (a null result).
bool DecompressWavelet(void* src, unsigned long srcLength, unsigned short fieldWidth, unsigned short fieldHeight,
                       void* dst, unsigned short* outWidth, unsigned short* outHeight);

// A new inner decoder of either library, owned by the caller (delete it as
// usual: the class's virtual destructor lives in its library). Throws when
// the library is missing or the decoder cannot be made.
Zephane::CStrataDecoder* CreateZephaneStrataDecoder(int width, int height, bool lineStandard);
::CStrataDecoder* CreateLegacyStrataDecoder(int width, int height, bool lineStandard);

// Decode of an inner decoder (0 on success); an exception thrown inside
// becomes -1. The libraries are not linked, so their type information is
// out of reach: these calls go through the object's virtual table only.
int DecodeStrataFrame(Zephane::CStrataDecoder* decoder, void* data, int size, void* out, int& outSize);
int DecodeStrataFrame(::CStrataDecoder* decoder, void* data, int size, void* out, int& outSize);
// Deletes an inner decoder (null is fine).
void DestroyStrataDecoder(Zephane::CStrataDecoder* decoder);
void DestroyStrataDecoder(::CStrataDecoder* decoder);

// ConvertYUV422ToYUV420P of the Vidora library; false when it is missing.
bool ConvertPackedToPlanar(const unsigned char* src, unsigned srcStride, unsigned width, unsigned height,
                           unsigned char* y, unsigned char* u, unsigned char* v, unsigned yStride);

}  // namespace brantel::wavelet
