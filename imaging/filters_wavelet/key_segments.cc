/*
 * Rescales one band's quantiser inside a segment word and keeps the word's other bits.
 */
#include "filters_wavelet/key_segments.h"

#include <common/byte_reader.h>

namespace brantel::vidora {

void ScaleSegmentQuantiser(std::uint8_t* image, std::size_t offset, int percent) {
  std::uint32_t word = LoadLe32(image + offset);
  std::uint32_t q = (word >> 8) & 0xFFFFu;
  // The 64-bit product cannot overflow: q 50000 at 200 percent gives 100000, which is then
  // saturated to 65535.
  std::uint64_t scaled = static_cast<std::uint64_t>(q) * static_cast<std::uint64_t>(percent) / 100;
  if (scaled > 0xFFFFu) scaled = 0xFFFFu;
  word = (word & 0xFF0000FFu) | static_cast<std::uint32_t>(scaled) << 8;
  StoreLe32(image + offset, word);
}

}  // namespace brantel::vidora
