/*
 * Reference brightness kernels: byte i gets odd or even by its parity, clamped to 0..255, so 250 +
 * 10 gives 255 and 5 - 10 gives 0.
 */
#include "filters/brightness_kernels.h"

namespace brantel::vidora {

void AddSaturateRow_C(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd) {
  for (int i = 0; i < n; ++i) {
    int a = row[i] + ((i & 1) ? odd : even);
    row[i] = static_cast<std::uint8_t>(a > 255 ? 255 : a);
  }
}

void SubSaturateRow_C(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd) {
  for (int i = 0; i < n; ++i) {
    int a = row[i] - ((i & 1) ? odd : even);
    row[i] = static_cast<std::uint8_t>(a < 0 ? 0 : a);
  }
}

}  // namespace brantel::vidora
