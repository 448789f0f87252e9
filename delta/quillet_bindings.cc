// The C entry point of quillet/quillet_bindings.h.
#include "quillet/quillet_bindings.h"

#include "quillet/wavelet_utils.h"

void* QuilletConvertWL2YUV(void* src, unsigned long length, unsigned short width, unsigned short height, void* dst,
                           unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) noexcept {
  try {
    return ConvertWL2YUV(src, length, width, height, dst, *outWidth, *outHeight, lumaOnly);
  } catch (...) {
    return nullptr;  // the library lock could not be taken
  }
}
