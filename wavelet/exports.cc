// The exported C interface of this loaded copy of the engine. Every copy of
// the library holds its own instance (the engine is compiled with hidden
// visibility and linked with -Bsymbolic into each copy).
#include <ondrel/ondrel.h>

#include "ondrel_core/engine.h"

namespace {

brantel::ondrel::Engine& Instance() {
  static brantel::ondrel::Engine engine;
  return engine;
}

}  // namespace

extern "C" {

void* WaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height, void* dst,
                        unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) {
  try {
    return Instance().Decompress(src, srcLength, width, height, dst, outWidth, outHeight, lumaOnly);
  } catch (...) {
    return nullptr;
  }
}

int WaveletPartialDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                             void* reserved, unsigned short* ioWidth, unsigned short* ioHeight, bool lumaOnly,
                             unsigned short* quantOut, void* bandTableOut, void* workBuffer, unsigned long* workSize,
                             bool deltaStream) {
  (void)reserved;
  try {
    return Instance().PartialDecompress(src, srcLength, width, height, ioWidth, ioHeight, lumaOnly, quantOut,
                                        bandTableOut, workBuffer, workSize, deltaStream);
  } catch (...) {
    return brantel::ondrel::kPartialDecompressFault;
  }
}

int WaveletPartialCompress(void* workBuffer, unsigned short width, unsigned short height, void* dst,
                           unsigned long* dstSize, bool ntsc, bool deltaStream, unsigned short* quant,
                           bool lumaOnly) {
  try {
    return Instance().PartialCompress(workBuffer, width, height, dst, dstSize, ntsc, deltaStream, quant, lumaOnly);
  } catch (...) {
    return brantel::ondrel::kPartialCompressFault;
  }
}

}  // extern "C"
