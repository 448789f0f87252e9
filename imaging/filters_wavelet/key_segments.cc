#include "filters_wavelet/key_segments.h"

#include <cstring>

namespace brantel::vidora {

std::uint32_t ReadWord(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void ScaleSegmentQuantiser(std::uint8_t* image, std::size_t offset, int percent) {
  std::uint32_t word = ReadWord(image + offset);
  std::uint32_t q = (word >> 8) & 0xFFFFu;
  std::uint64_t scaled = static_cast<std::uint64_t>(q) * static_cast<std::uint64_t>(percent) / 100;
  if (scaled > 0xFFFFu) scaled = 0xFFFFu;
  word = (word & 0xFF0000FFu) | static_cast<std::uint32_t>(scaled) << 8;
  image[offset] = static_cast<std::uint8_t>(word);
  image[offset + 1] = static_cast<std::uint8_t>(word >> 8);
  image[offset + 2] = static_cast<std::uint8_t>(word >> 16);
  image[offset + 3] = static_cast<std::uint8_t>(word >> 24);
}

}  // namespace brantel::vidora
