/*
 * SSE2 brightness kernels that work 16 bytes a step with saturating unsigned add or subtract,
 * matching the reference clamp; n must be a multiple of 16.
 */
#include <emmintrin.h>

#include "filters/brightness_kernels.h"

namespace brantel::vidora {

namespace {
__m128i Pattern(std::uint8_t even, std::uint8_t odd) {
  // even fills the low byte of each 16-bit lane, which sits at the even address.
  return _mm_set1_epi16(static_cast<short>(even | (odd << 8)));
}
}  // namespace

void AddSaturateRow_SSE2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd) {
  const __m128i p = Pattern(even, odd);
  for (int i = 0; i < n; i += 16) {
    __m128i* q = reinterpret_cast<__m128i*>(row + i);
    _mm_storeu_si128(q, _mm_adds_epu8(_mm_loadu_si128(q), p));
  }
}

void SubSaturateRow_SSE2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd) {
  const __m128i p = Pattern(even, odd);
  for (int i = 0; i < n; i += 16) {
    __m128i* q = reinterpret_cast<__m128i*>(row + i);
    _mm_storeu_si128(q, _mm_subs_epu8(_mm_loadu_si128(q), p));
  }
}

}  // namespace brantel::vidora
