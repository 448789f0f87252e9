#include "panvex/wavelet_decoder.h"

#include <climits>
#include <cstring>

namespace brantel {

CWaveletDecoder::~CWaveletDecoder() = default;

void CWaveletDecoder::SetParams(bool flag, void* extra) {
  m_flag = flag;
  if (!extra) return;
  std::memcpy(&m_extra, extra, sizeof m_extra);
  CNotPlanarDecoder::SetParams(m_extra.decompress, flag, m_extra.width, m_extra.height);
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
