// AVX2 zone rows, 16 entries per step: the transparent lanes keep the target.
#include <immintrin.h>

#include "text/zone_rows.h"
#include "vidora/font.h"

namespace brantel::vidora {

void ZoneRowUyvy_AVX2(std::uint16_t* dst, const std::uint16_t* zone, int n) {
  const __m256i zero = _mm256_setzero_si256();
  for (int i = 0; i < n; i += 16) {
    const __m256i z = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(zone + i));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    // keep is all ones where the entry is 0, so (keep & target) | entry keeps the target there and
    // takes the entry wherever the entry is non-zero.
    const __m256i keep = _mm256_cmpeq_epi16(z, zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(_mm256_and_si256(keep, t), z));
  }
}

void ZoneRowLuma_AVX2(std::uint8_t* dst, const std::uint16_t* zone, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i white = _mm256_set1_epi16(static_cast<short>(kZoneWhite));
  for (int i = 0; i < n; i += 16) {
    const __m256i z = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(zone + i));
    // Packing works per 128-bit lane: gather the two 8-byte results first.
    const __m256i keep16 = _mm256_cmpeq_epi16(z, zero);
    const __m256i white16 = _mm256_cmpeq_epi16(z, white);
    // Saturating packs turn -1 into 0xFF, but work per 128-bit lane; the permute 0xD8 puts all 16
    // keep bytes in the low half and all 16 white bytes in the high half.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(keep16, white16), 0xD8);
    const __m128i keep = _mm256_castsi256_si128(packed);
    const __m128i luma = _mm256_extracti128_si256(packed, 1);
    // Each step reads and writes 16 target bytes, one per zone entry.
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    // Transparent entries keep the target byte, white entries give 255, and any other non-zero
    // entry gives 0.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(keep, t), luma));
  }
}

}  // namespace brantel::vidora
