/*
 * SSE2 blend row kernels that handle four pairs (16 bytes) per step. Callers pass whole blocks
 * only, because the loop has no tail. The blend mask picks each pair's b from the picture or the
 * cell colour. The unsigned average of b and the colour is corrected to the floor when needed. The
 * keep mask then restores the original picture bytes.
 */
#include <emmintrin.h>

#include "mask/blend_kernels.h"

namespace brantel::vidora {

namespace {

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
// Takes the bytes of a where mask bits are set and of b where they are clear; masks are 0 or all
// ones per 4-byte pair.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

template <bool Round>
void BlendRow(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep, const std::uint32_t* blend,
              int pairs) {
  const __m128i one = _mm_set1_epi8(1);
  for (int i = 0; i < pairs; i += 4) {
    __m128i* q = reinterpret_cast<__m128i*>(picture + 4L * i);
    __m128i pic = _mm_loadu_si128(q), top = Load(t + i);
    __m128i b = Select(Load(blend + i), pic, top);
    // Computes (top + b + 1) >> 1 per byte. For example, top 200 and b 255 give 228, and the floor
    // path subtracts (200 ^ 255) & 1 = 1 to get 227.
    __m128i r = _mm_avg_epu8(top, b);
    // The floor average is the rounded one less the carried low bit.
    if (!Round) r = _mm_sub_epi8(r, _mm_and_si128(_mm_xor_si128(top, b), one));
    // Kept pairs are rewritten with their own loaded bytes, so the full store changes nothing
    // there.
    _mm_storeu_si128(q, Select(Load(keep + i), pic, r));
  }
}

}  // namespace

void BlendRowFloor_SSE2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs) {
  BlendRow<false>(picture, t, keep, blend, pairs);
}

void BlendRowRound_SSE2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs) {
  BlendRow<true>(picture, t, keep, blend, pairs);
}

}  // namespace brantel::vidora
