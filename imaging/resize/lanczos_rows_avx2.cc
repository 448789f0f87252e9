// AVX2 vertical Lanczos row, 16 bytes per step: bytes widened to 32 bits and
// multiplied by each tap's weight.
#include <immintrin.h>

#include "resize/lanczos_rows.h"

namespace brantel::vidora {

void LanczosVerticalRow_AVX2(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                             const std::int32_t weights[kLanczosTaps], int bytes) {
  __m256i w[kLanczosTaps];
  for (int k = 0; k < kLanczosTaps; ++k) w[k] = _mm256_set1_epi32(weights[k]);
  for (int i = 0; i < bytes; i += 16) {
    __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
    for (int k = 0; k < kLanczosTaps; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + i));
      lo = _mm256_add_epi32(lo, _mm256_mullo_epi32(_mm256_cvtepu8_epi32(b), w[k]));
      hi = _mm256_add_epi32(hi, _mm256_mullo_epi32(_mm256_cvtepu8_epi32(_mm_srli_si128(b, 8)), w[k]));
    }
    lo = _mm256_srai_epi32(lo, 16);
    hi = _mm256_srai_epi32(hi, 16);
    // Packs work per 128-bit lane: reorder the quads before the stores.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
    const __m128i out = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
}

}  // namespace brantel::vidora
