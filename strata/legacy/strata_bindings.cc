// The C entry points of strata/strata_bindings.h over the C++ interface.
#include "strata/strata_bindings.h"

#include "strata/strata.h"

// The bool only reports whether WaveletDecompress returned; true can still come with a null
// *image, which is WaveletDecompress's own result when no engine instance can be loaded.
bool StrataWaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                             void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly,
                             void** image) noexcept {
  *image = nullptr;
  try {
    *image = WaveletDecompress(src, srcLength, width, height, dst, outWidth, outHeight, lumaOnly);
    return true;
  } catch (...) {
    return false;
  }
}

CStrataDecoder* StrataDecoderCreate(int width, int height, bool lineStandard) noexcept {
  try {
    // Any exception thrown while constructing becomes null, including a failed buffer allocation
    // in the wrapped Zephane decoder.
    return new CStrataDecoder(width, height, lineStandard);
  } catch (...) {
    return nullptr;
  }
}

int StrataDecoderDecode(CStrataDecoder* decoder, void* data, int size, void* out, int* outSize) noexcept {
  try {
    // The legacy Decode passes target width 0 on, so every band is decoded.
    return decoder->Decode(data, size, out, *outSize);
  } catch (...) {
    return -1;
  }
}

void StrataDecoderDestroy(CStrataDecoder* decoder) noexcept { delete decoder; }
