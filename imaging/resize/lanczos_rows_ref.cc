// Plain Lanczos row kernels: the reference of the SIMD versions.
#include <algorithm>

#include "resize/lanczos_rows.h"

namespace brantel::vidora {

namespace {

struct Sums {
  std::int32_t y = 0, u = 0, v = 0;
};

// Pixel p = first + k contributes its Y at byte 2 * p + 1 and the U and V of the pair holding it.
// Taps past count are skipped.
Sums Accumulate(const std::uint8_t* row, const LanczosTaps& taps) {
  Sums s;
  for (int k = 0; k < taps.count; ++k) {
    const int p = taps.first + k;
    const std::uint8_t* pair = row + 4 * (p / 2);
    const std::int32_t w = taps.weights[k];
    s.y += w * row[2 * p + 1];
    s.u += w * pair[0];
    s.v += w * pair[2];
  }
  return s;
}

std::uint8_t Clamp(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

void LanczosHorizontalRow_C(std::uint8_t* dst, const std::uint8_t* src, const LanczosTaps* taps, int dstWidth) {
  // Walks output pairs; with an odd dstWidth the last pixel is not written.
  for (int x = 0; x + 1 < dstWidth; x += 2, dst += 4) {
    const Sums a = Accumulate(src, taps[x]);
    const Sums b = Accumulate(src, taps[x + 1]);
    // Both pixels' chroma sums are added and halved before the shift; / 2 truncates toward zero.
    dst[0] = Clamp(((a.u + b.u) / 2) >> 16);
    dst[1] = Clamp(a.y >> 16);
    dst[2] = Clamp(((a.v + b.v) / 2) >> 16);
    dst[3] = Clamp(b.y >> 16);
  }
}

void LanczosVerticalRow_C(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                          const std::int32_t weights[kLanczosTaps], int bytes) {
  for (int i = 0; i < bytes; ++i) {
    std::int32_t sum = 0;
    for (int k = 0; k < kLanczosTaps; ++k) sum += weights[k] * rows[k][i];
    // Example: weights summing to 65536 over rows that are all 100 give 6553600 >> 16 = 100.
    // Negative sums give 0.
    dst[i] = sum < 0 ? 0 : static_cast<std::uint8_t>(std::min(255, sum >> 16));
  }
}

}  // namespace brantel::vidora
