// The wavelet-image filters on untrusted streams: the image is copied into a
// buffer of exactly its size, so any read or write past it is caught. The
// first bytes choose the filter, its value and the width.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "vidora/filters_wavelet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > (1u << 20)) return 0;
  const int which = data[0] % 3;
  const int value = static_cast<std::int8_t>(data[1]) * 2;
  static const int kWidths[] = {720, 360, 176, 500};
  const int width = kWidths[data[2] % 4];
  size -= 3;
  data += 3;
  std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[size ? size : 1]);
  if (size) std::memcpy(image.get(), data, size);
  const auto length = static_cast<unsigned>(size);
  switch (which) {
    case 0: WaveContrastFilter(image.get(), length, value); break;
    case 1: WaveSaturationFilter(image.get(), length, value); break;
    default: WaveSharpenFilter(image.get(), length, width, 288, value); break;
  }
  return 0;
}
