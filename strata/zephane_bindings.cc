// The C entry points of zephane/zephane_bindings.h over the C++ interface.
#include "zephane/zephane_bindings.h"

#include "zephane/strata_decoder.h"
#include "zephane/wavelet_access.h"

// `*image` is cleared first, so on an exception the caller gets `false` with a null image; `image`
// itself must not be null.
bool ZephaneWaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                              void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly,
                              void** image) noexcept {
  *image = nullptr;
  try {
    *image = Zephane::WaveletDecompress(src, srcLength, width, height, dst, outWidth, outHeight, lumaOnly);
    return true;
  } catch (...) {
    return false;
  }
}

// Returns null if construction throws; the caller owns the result and frees it with
// `ZephaneStrataDecoderDestroy`.
Zephane::CStrataDecoder* ZephaneStrataDecoderCreate(int width, int height, bool ntsc) noexcept {
  try {
    return new Zephane::CStrataDecoder(width, height, ntsc);
  } catch (...) {
    return nullptr;
  }
}

// Any exception becomes -1; `decoder` and `imageSize` are dereferenced unchecked.
int ZephaneStrataDecoderDecode(Zephane::CStrataDecoder* decoder, void* frame, int frameSize, void* image,
                               int* imageSize, int targetWidth) noexcept {
  try {
    return decoder->Decode(frame, frameSize, image, *imageSize, targetWidth);
  } catch (...) {
    return -1;
  }
}

// `delete` accepts null, so destroying a failed create is harmless.
void ZephaneStrataDecoderDestroy(Zephane::CStrataDecoder* decoder) noexcept { delete decoder; }
