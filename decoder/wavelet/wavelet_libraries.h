// The Strata libraries the wavelet-family decoders bind on first use, by
// file name (never linked): libzephane.so (the Strata codec, with the engine
// pool) and libstrata.so (the older outside Strata library, the fallback).
// A library or entry point that is missing, and an exception raised inside
// one, counts as a fault of that library.
#pragma once

class CStrataDecoder;
namespace Zephane {
class CStrataDecoder;
}

namespace brantel::pv_internals {

// WaveletDecompress of the Zephane library; when that faults or is missing,
// the same call to the older Strata library. False when both fault or are
// missing, and when the engine refuses the image (a null result).
bool DecompressWavelet(void* src, unsigned long srcLength, unsigned short fieldWidth, unsigned short fieldHeight,
                       void* dst, unsigned short* outWidth, unsigned short* outHeight);

// A new inner decoder of either library, owned by the caller (release it
// with DestroyStrataDecoder); null when the library is missing or the
// decoder cannot be made.
Zephane::CStrataDecoder* CreateZephaneStrataDecoder(int width, int height, bool lineStandard);
::CStrataDecoder* CreateLegacyStrataDecoder(int width, int height, bool lineStandard);

// Decode of an inner decoder (0 on success); an exception raised inside
// becomes -1.
int DecodeStrataFrame(Zephane::CStrataDecoder* decoder, void* data, int size, void* out, int& outSize);
int DecodeStrataFrame(::CStrataDecoder* decoder, void* data, int size, void* out, int& outSize);
// Releases an inner decoder (null is fine).
void DestroyStrataDecoder(Zephane::CStrataDecoder* decoder);
void DestroyStrataDecoder(::CStrataDecoder* decoder);

}  // namespace brantel::pv_internals
