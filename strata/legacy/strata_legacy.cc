// The stand-in for the older outside Strata library: the same decoding as
// Zephane::CStrataDecoder behind the global-namespace interface.
#include "strata/strata.h"

#include "zephane/strata_decoder.h"
#include "zephane/wavelet_access.h"

CStrataDecoder::CStrataDecoder(int width, int height, bool lineStandard)
    : decoder_(new Zephane::CStrataDecoder(width, height, lineStandard)) {}

CStrataDecoder::~CStrataDecoder() { delete decoder_; }

int CStrataDecoder::Decode(void* data, int size, void* out, int& outSize) {
  return decoder_->Decode(data, size, out, outSize, 0);
}

void* WaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height, void* dst,
                        unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) {
  return Zephane::WaveletDecompress(src, srcLength, width, height, dst, outWidth, outHeight, lumaOnly);
}
