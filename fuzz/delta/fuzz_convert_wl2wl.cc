// ConvertWL2WL on arbitrary input: a wavelet image to re-quantise.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillet/wavelet_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<unsigned char> src(data, data + size);
  static std::vector<unsigned char> dst(1000000);
  unsigned long length = 0;
  ConvertWL2WL(src.empty() ? nullptr : src.data(), src.size(), 720, 288, dst.data(), length);
  return 0;
}
