// AVX2 weave and deinterlace row kernels; whole blocks of 32 bytes. The same
// lane tests as the SSE2 kernels (see there), twice as wide; nothing crosses
// a 128-bit lane.
#include <immintrin.h>

#include "deinterlace/deinterlace_rows.h"

namespace brantel::vidora {

namespace {

inline __m256i Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

inline __m256i Still(__m256i x, __m256i y, __m256i limits) {
  const __m256i diff = _mm256_or_si256(_mm256_subs_epu8(x, y), _mm256_subs_epu8(y, x));
  return _mm256_cmpeq_epi32(_mm256_subs_epu8(diff, limits), _mm256_setzero_si256());
}

}  // namespace

void AverageRow_AVX2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes) {
  for (int i = 0; i < bytes; i += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_avg_epu8(Load(a + i), Load(b + i)));
}

void DeinterlaceRow_AVX2(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                         const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4, std::uint8_t* dst,
                         int bytes) {
  const __m256i limits = _mm256_set1_epi32(0x11091109);
  for (int i = 0; i < bytes; i += 32) {
    const __m256i a = Load(f1a + i), b = Load(f1b + i);
    const __m256i p = Load(f2 + i), q = Load(f4 + i);
    const __m256i temporalMask = _mm256_and_si256(
        Still(p, q, limits), _mm256_or_si256(Still(a, Load(f3a + i), limits), Still(b, Load(f3b + i), limits)));
    const __m256i out = _mm256_blendv_epi8(_mm256_avg_epu8(a, b), _mm256_avg_epu8(p, q), temporalMask);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
  }
}

}  // namespace brantel::vidora
