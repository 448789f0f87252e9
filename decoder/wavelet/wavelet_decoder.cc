#include "panvex/wavelet_decoder.h"

#include <climits>
#include <cstring>

namespace brantel {

CWaveletDecoder::~CWaveletDecoder() = default;

void CWaveletDecoder::SetParams(bool flag, void* extra) {
  flag_ = flag;
  if (!extra) return;
  std::memcpy(&extra_, extra, sizeof extra_);
  CNotPlanarDecoder::SetParams(extra_.decompress, flag, extra_.width, extra_.height);
}

bool CWaveletDecoder::FirstTime() { return false; }

int CWaveletDecoder::InternalDecode(void* data, long size, void*& out, int& outSize) {
  if (size <= 0 || size > INT_MAX) return -1;
  if (decompress()) {
    // Decoded where it lies: the engine reads the image from the input.
    out = data;
  } else {
    if (outSize != 0 && size > outSize) return -1;  // outSize: the caller's capacity
    std::memmove(out, data, static_cast<std::size_t>(size));  // out may be data itself
  }
  outSize = static_cast<int>(size);
  return 0;
}

}  // namespace brantel
