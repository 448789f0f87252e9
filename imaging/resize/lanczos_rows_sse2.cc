// SSE2 vertical Lanczos row, 16 bytes per step. SSE2 has no 32-bit multiply,
// so each weight is split as hi x 256 + lo (lo in 0..255) and both halves go
// through the 16-bit multiply-add over pairs of rows; the sum is exact.
#include <emmintrin.h>

#include "resize/lanczos_rows.h"

namespace brantel::vidora {

namespace {

// Weight pair (k, k + 1) as 16-bit lanes [w_k, w_k+1] repeated.
__m128i PairWeights(std::int32_t a, std::int32_t b) {
  return _mm_set1_epi32(static_cast<int>((static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) & 0xFFFF)));
}

}  // namespace

void LanczosVerticalRow_SSE2(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                             const std::int32_t weights[kLanczosTaps], int bytes) {
  // Taps in pairs; the eighth is a zero-weight copy of the first row.
  const std::uint8_t* r[8] = {rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[0]};
  std::int32_t w[8] = {weights[0], weights[1], weights[2], weights[3], weights[4], weights[5], weights[6], 0};
  __m128i hi[4], lo[4];
  for (int p = 0; p < 4; ++p) {
    hi[p] = PairWeights(w[2 * p] >> 8, w[2 * p + 1] >> 8);
    lo[p] = PairWeights(w[2 * p] & 255, w[2 * p + 1] & 255);
  }
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < bytes; i += 16) {
    __m128i sumHi[4] = {zero, zero, zero, zero}, sumLo[4] = {zero, zero, zero, zero};
    for (int p = 0; p < 4; ++p) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[2 * p] + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[2 * p + 1] + i));
      const __m128i a0 = _mm_unpacklo_epi8(a, zero), a1 = _mm_unpackhi_epi8(a, zero);
      const __m128i b0 = _mm_unpacklo_epi8(b, zero), b1 = _mm_unpackhi_epi8(b, zero);
      const __m128i q[4] = {_mm_unpacklo_epi16(a0, b0), _mm_unpackhi_epi16(a0, b0), _mm_unpacklo_epi16(a1, b1),
                            _mm_unpackhi_epi16(a1, b1)};
      for (int j = 0; j < 4; ++j) {
        sumHi[j] = _mm_add_epi32(sumHi[j], _mm_madd_epi16(q[j], hi[p]));
        sumLo[j] = _mm_add_epi32(sumLo[j], _mm_madd_epi16(q[j], lo[p]));
      }
    }
    __m128i v[4];
    for (int j = 0; j < 4; ++j)
      v[j] = _mm_srai_epi32(_mm_add_epi32(_mm_slli_epi32(sumHi[j], 8), sumLo[j]), 16);
    // Signed 16-bit saturation keeps negatives negative; the unsigned pack
    // then maps them to 0 and everything above 255 to 255.
    const __m128i out = _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
}

}  // namespace brantel::vidora
