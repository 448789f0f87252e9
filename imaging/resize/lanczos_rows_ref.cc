// Plain Lanczos row kernels: the reference of the SIMD versions.
#include <algorithm>

#include "resize/lanczos_rows.h"

namespace brantel::vidora {

void LanczosVerticalRow_C(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                          const std::int32_t weights[kLanczosTaps], int bytes) {
  for (int i = 0; i < bytes; ++i) {
    std::int32_t sum = 0;
    for (int k = 0; k < kLanczosTaps; ++k) sum += weights[k] * rows[k][i];
    dst[i] = sum < 0 ? 0 : static_cast<std::uint8_t>(std::min(255, sum >> 16));
  }
}

}  // namespace brantel::vidora
