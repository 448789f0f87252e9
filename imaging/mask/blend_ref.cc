/*
 * Portable blend row kernels that work one pair at a time. They serve alone when no SIMD level is
 * chosen, and they finish the tail pairs after the SIMD blocks.
 */
#include <cstring>

#include "mask/blend_kernels.h"

namespace brantel::vidora {

namespace {

// Round is 0 or 1 and is added before the shift: top 3 and b 6 give 4 with floor and 5 with round.
template <int Round>
void BlendRow(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep, const std::uint32_t* blend,
              int pairs) {
  for (int i = 0; i < pairs; ++i) {
    if (keep[i]) continue;
    std::uint8_t* pair = picture + 4L * i;
    std::uint8_t top[4];
    // Copies the colour's bytes in memory order, the order the SIMD kernels load them.
    std::memcpy(top, &t[i], 4);
    for (int k = 0; k < 4; ++k) {
      // Without blending b equals top, so (2 * top + Round) >> 1 leaves top unchanged.
      int b = blend[i] ? pair[k] : top[k];
      pair[k] = static_cast<std::uint8_t>((top[k] + b + Round) >> 1);
    }
  }
}

}  // namespace

void BlendRowFloor_C(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                     const std::uint32_t* blend, int pairs) {
  BlendRow<0>(picture, t, keep, blend, pairs);
}

void BlendRowRound_C(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                     const std::uint32_t* blend, int pairs) {
  BlendRow<1>(picture, t, keep, blend, pairs);
}

}  // namespace brantel::vidora
