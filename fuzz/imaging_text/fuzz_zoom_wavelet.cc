// DLL_ZoomVert2X over arbitrary bytes as a wavelet image. The first byte
// chooses NTSC and whether a rectangle (from the next four bytes) is cut.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vidora/zoom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5 || size > (1u << 20)) return 0;
  const bool ntsc = data[0] & 1;
  const bool withRect = data[0] & 2;
  RECT rect{data[1] * 3, data[2], data[1] * 3 + data[3] * 3 + 4, data[2] + data[4] + 2};
  std::vector<std::uint8_t> image(data + 5, data + size);
  std::vector<std::uint8_t> bmp(54 + 3 * 720 * 2 * 288);
  DLL_ZoomVert2X(image.data(), static_cast<std::uint32_t>(image.size()), bmp.data(), withRect ? &rect : nullptr,
                 ntsc);
  return 0;
}
