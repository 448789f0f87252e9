/*
 * Scalar reference for the sharpening formula in the header, one pixel per step. The SIMD row
 * kernels hand it every span shorter than a block, so its bytes must match theirs exactly.
 */
#include "filters/sharpen_kernels.h"

namespace brantel::vidora {

namespace {

// Rounds halves up, as the SIMD byte and word averages do: Avg(3, 4) is 4.
inline int Avg(int a, int b) { return (a + b + 1) >> 1; }

inline std::uint8_t Combine(unsigned word, unsigned diag, unsigned dir, const SharpenWeights& w) {
  int c = static_cast<int>((word * static_cast<unsigned>(w.center)) >> 16);
  // Example on a flat area of 200 with the value-50 weights: c = 51200 * 1280 >> 16 = 1000 and n =
  // (559 + 1039 + 1) >> 1 = 799, so Y' is 201.
  int n = (static_cast<int>((diag * static_cast<unsigned>(w.diagonal)) >> 16) +
           static_cast<int>((dir * static_cast<unsigned>(w.direct)) >> 16) + 1) >> 1;
  int y = c - n;
  return static_cast<std::uint8_t>(y < 0 ? 0 : (y > 255 ? 255 : y));
}

}  // namespace

// Integer division truncates, so value 50 gives the weights {1280, 716, 1331}.
SharpenWeights SharpenWeightsFor(int v) { return {256 + 2048 * v / 100, 14336 * v / 1000, 26624 * v / 1000}; }

void SharpenRowUYVY_C(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                      std::uint8_t* out, int x0, int x1, const SharpenWeights& w) {
  for (int x = x0; x < x1; ++x) {
    unsigned dir[2], diag[2];
    for (int k = 0; k < 2; ++k) {
      int j = 2 * x + k;
      dir[k] = Avg(Avg(cur[j - 2], cur[j + 2]), Avg(below[j], above[j]));
      diag[k] = Avg(Avg(above[j - 2], above[j + 2]), Avg(below[j - 2], below[j + 2]));
    }
    // Little-endian word 256 * Y + C, as a 16-bit SIMD lane sees it; the chroma byte at 2x is
    // copied unchanged.
    unsigned word = cur[2 * x] | (cur[2 * x + 1] << 8);
    out[2 * x] = cur[2 * x];
    out[2 * x + 1] = Combine(word, diag[0] | (diag[1] << 8), dir[0] | (dir[1] << 8), w);
  }
}

void SharpenRowPlanar_C(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                        std::uint8_t* out, int x0, int x1, const SharpenWeights& w) {
  for (int x = x0; x < x1; ++x) {
    unsigned dir = Avg(Avg(cur[x - 2], cur[x + 2]), Avg(below[x], above[x]));
    unsigned diag = Avg(Avg(above[x - 2], above[x + 2]), Avg(below[x - 2], below[x + 2]));
    out[x] = Combine(cur[x] << 8, diag << 8, dir << 8, w);
  }
}

}  // namespace brantel::vidora
