// EmptyWaveletBlocks on arbitrary images: the first 6 bytes give the 42
// band flags (bit b of byte b / 8), the rest is the image, copied into a
// buffer of exactly its length; the output buffer has exactly that many
// bytes too. A refused image leaves the output untouched; an accepted one is
// no longer than its source, and with no band flagged it is an exact copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zephane/wavelet_access.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6 || size - 6 > (1u << 24)) return 0;
  bool flags[42];
  bool any = false;
  for (int b = 0; b < 42; ++b) any |= flags[b] = (data[b / 8] >> (b % 8)) & 1;
  const std::vector<std::uint8_t> image(data + 6, data + size);
  std::vector<std::uint8_t> out(image.size(), 0xA5);
  int length = -1;
  const bool ok = Zephane::EmptyWaveletBlocks(image.data(), static_cast<int>(image.size()), out.data(), length, flags);
  if (!ok) {
    if (length != 0) std::abort();
    for (std::uint8_t b : out)
      if (b != 0xA5) std::abort();
    return 0;
  }
  if (length < 20 || static_cast<std::size_t>(length) > image.size()) std::abort();
  if (!any && (static_cast<std::size_t>(length) != image.size() || out != image)) std::abort();
  // Blanking what is already blank changes nothing.
  std::vector<std::uint8_t> again(static_cast<std::size_t>(length), 0);
  int againLength = -1;
  if (!Zephane::EmptyWaveletBlocks(out.data(), length, again.data(), againLength, flags)) std::abort();
  if (againLength != length || std::memcmp(again.data(), out.data(), static_cast<std::size_t>(length)) != 0)
    std::abort();
  return 0;
}
