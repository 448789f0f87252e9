/*
 * AVX2 brightness kernels that add or subtract the two-byte pattern 32 bytes at a time with
 * unsigned saturation, clipping at 0 and 255; n must be a multiple of 32.
 */
#include <immintrin.h>

#include "filters/brightness_kernels.h"

namespace brantel::vidora {

namespace {
__m256i Pattern(std::uint8_t even, std::uint8_t odd) {
  // even fills the low byte of each 16-bit lane, which sits at the even address.
  return _mm256_set1_epi16(static_cast<short>(even | (odd << 8)));
}
}  // namespace

void AddSaturateRow_AVX2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd) {
  const __m256i p = Pattern(even, odd);
  for (int i = 0; i < n; i += 32) {
    __m256i* q = reinterpret_cast<__m256i*>(row + i);
    _mm256_storeu_si256(q, _mm256_adds_epu8(_mm256_loadu_si256(q), p));
  }
}

void SubSaturateRow_AVX2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd) {
  const __m256i p = Pattern(even, odd);
  for (int i = 0; i < n; i += 32) {
    __m256i* q = reinterpret_cast<__m256i*>(row + i);
    _mm256_storeu_si256(q, _mm256_subs_epu8(_mm256_loadu_si256(q), p));
  }
}

}  // namespace brantel::vidora
