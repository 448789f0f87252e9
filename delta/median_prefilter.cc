// The encoder's luma median prefilter: every luma byte away from the picture
// edges (first and last rows, first and last four pixels of a row) becomes
// the median of the nine luma values around it; chroma is copied.
#include <algorithm>
#include <cstring>

#include "median_prefilter.h"

namespace brantel::quillet {

namespace {

// Median of nine by the classic exchange network.
inline void Sort2(uint8_t& a, uint8_t& b) {
  if (a > b) std::swap(a, b);
}

uint8_t Median9(uint8_t p[9]) {
  Sort2(p[1], p[2]); Sort2(p[4], p[5]); Sort2(p[7], p[8]);
  Sort2(p[0], p[1]); Sort2(p[3], p[4]); Sort2(p[6], p[7]);
  Sort2(p[1], p[2]); Sort2(p[4], p[5]); Sort2(p[7], p[8]);
  Sort2(p[0], p[3]); Sort2(p[5], p[8]); Sort2(p[4], p[7]);
  Sort2(p[3], p[6]); Sort2(p[1], p[4]); Sort2(p[2], p[5]);
  Sort2(p[4], p[7]); Sort2(p[4], p[2]); Sort2(p[6], p[4]);
  Sort2(p[4], p[2]);
  return p[4];
}

}  // namespace

void LumaMedianPrefilter(const uint8_t* src, uint8_t* dst, int width, int height) {
  const ptrdiff_t stride = 2 * static_cast<ptrdiff_t>(width);
  std::memcpy(dst, src, static_cast<size_t>(stride) * height);
  for (int y = 1; y + 1 < height; ++y) {
    const uint8_t* row = src + y * stride;
    uint8_t* out = dst + y * stride;
    for (int x = 4; x < width - 4; ++x) {
      const ptrdiff_t at = 2 * x + 1;  // luma byte of pixel x
      uint8_t n[9] = {row[at - stride - 2], row[at - stride], row[at - stride + 2],
                      row[at - 2],          row[at],          row[at + 2],
                      row[at + stride - 2], row[at + stride], row[at + stride + 2]};
      out[at] = Median9(n);
    }
  }
}

}  // namespace brantel::quillet
