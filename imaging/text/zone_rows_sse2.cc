// SSE2 zone rows, 8 entries per step: the transparent lanes keep the target.
#include <emmintrin.h>

#include <cstring>

#include "text/zone_rows.h"
#include "vidora/font.h"

namespace brantel::vidora {

void ZoneRowUyvy_SSE2(std::uint16_t* dst, const std::uint16_t* zone, int n) {
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < n; i += 8) {
    const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zone + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    // Lanes whose zone entry is zero become all-ones masks; (keep & t) | z then gives the target
    // where the entry is zero and the entry everywhere else.
    const __m128i keep = _mm_cmpeq_epi16(z, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(keep, t), z));
  }
}

void ZoneRowLuma_SSE2(std::uint8_t* dst, const std::uint16_t* zone, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i white = _mm_set1_epi16(static_cast<short>(kZoneWhite));
  for (int i = 0; i < n; i += 8) {
    const __m128i z = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zone + i));
    // Signed saturating packs turn each 16-bit mask of -1 into byte 0xFF and 0 into 0, so the low
    // 8 bytes hold one mask byte for each of the 8 target bytes.
    const __m128i keep = _mm_packs_epi16(_mm_cmpeq_epi16(z, zero), zero);
    const __m128i luma = _mm_packs_epi16(_mm_cmpeq_epi16(z, white), zero);  // 0xFF or 0
    const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(keep, t), luma));
  }
}

}  // namespace brantel::vidora
