// SSE2 weave and deinterlace row kernels; whole blocks of 16 bytes.
// (|x - y| >> 1) > t is |x - y| > 2t + 1: 9 for chroma bytes, 17 for luma, so
// a group did not move when |x - y| saturating-minus those limits is zero in
// all four of its bytes, i.e. its 32-bit lane is zero.
#include <emmintrin.h>

#include "deinterlace/deinterlace_rows.h"

namespace brantel::vidora {

namespace {

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// All-ones lanes where the 4-byte group did not move.
inline __m128i Still(__m128i x, __m128i y, __m128i limits) {
  const __m128i diff = _mm_or_si128(_mm_subs_epu8(x, y), _mm_subs_epu8(y, x));
  return _mm_cmpeq_epi32(_mm_subs_epu8(diff, limits), _mm_setzero_si128());
}

}  // namespace

void AverageRow_SSE2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes) {
  for (int i = 0; i < bytes; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_avg_epu8(Load(a + i), Load(b + i)));
}

void DeinterlaceRow_SSE2(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                         const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4, std::uint8_t* dst,
                         int bytes) {
  const __m128i limits = _mm_set1_epi32(0x11091109);  // bytes 9, 17, 9, 17
  for (int i = 0; i < bytes; i += 16) {
    const __m128i a = Load(f1a + i), b = Load(f1b + i);
    const __m128i p = Load(f2 + i), q = Load(f4 + i);
    // Score > 2: f2/f4 still, and f1 still against f3 on either line.
    const __m128i temporalMask = _mm_and_si128(
        Still(p, q, limits), _mm_or_si128(Still(a, Load(f3a + i), limits), Still(b, Load(f3b + i), limits)));
    const __m128i out = _mm_or_si128(_mm_and_si128(temporalMask, _mm_avg_epu8(p, q)),
                                     _mm_andnot_si128(temporalMask, _mm_avg_epu8(a, b)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
}

}  // namespace brantel::vidora
