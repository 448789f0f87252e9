#include <cstdlib>

#include "deinterlace/deinterlace_rows.h"

namespace brantel::vidora {

namespace {

// Thresholds by position in a group of 4: chroma, luma, chroma, luma.
constexpr int kThreshold[4] = {4, 8, 4, 8};

bool Moved(const std::uint8_t* x, const std::uint8_t* y, int n) {
  for (int i = 0; i < n; ++i)
    if ((std::abs(x[i] - y[i]) >> 1) > kThreshold[i]) return true;
  return false;
}

}  // namespace

void AverageRow_C(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes) {
  for (int i = 0; i < bytes; ++i) dst[i] = static_cast<std::uint8_t>((a[i] + b[i] + 1) >> 1);
}

void DeinterlaceRow_C(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                      const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4, std::uint8_t* dst,
                      int bytes) {
  for (int g = 0; g < bytes; g += 4) {
    // A short last group decides on the bytes it has.
    const int n = bytes - g < 4 ? bytes - g : 4;
    const int score = (Moved(f2 + g, f4 + g, n) ? 0 : 2) + (Moved(f1a + g, f3a + g, n) ? 0 : 1) +
                      (Moved(f1b + g, f3b + g, n) ? 0 : 1);
    if (score > 2) AverageRow_C(f2 + g, f4 + g, dst + g, n);
    else AverageRow_C(f1a + g, f1b + g, dst + g, n);
  }
}

}  // namespace brantel::vidora
