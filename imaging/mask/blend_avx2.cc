/*
 * AVX2 blend row kernels that handle eight pairs (32 bytes) per step. Callers pass whole blocks
 * only, because the loop has no tail. Each step selects b from the picture or the cell colour with
 * the blend mask, averages it with the colour, and then writes back either that average or the
 * untouched picture bytes with the keep mask.
 */
#include <immintrin.h>

#include "mask/blend_kernels.h"

namespace brantel::vidora {

namespace {

inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
// Takes the bytes of a where mask bits are set and of b where they are clear; each mask is 0 or
// all ones per pair, so each pair is chosen whole.
inline __m256i Select(__m256i mask, __m256i a, __m256i b) {
  return _mm256_or_si256(_mm256_and_si256(mask, a), _mm256_andnot_si256(mask, b));
}

template <bool Round>
void BlendRow(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep, const std::uint32_t* blend,
              int pairs) {
  const __m256i one = _mm256_set1_epi8(1);
  for (int i = 0; i < pairs; i += 8) {
    __m256i* q = reinterpret_cast<__m256i*>(picture + 4L * i);
    __m256i pic = _mm256_loadu_si256(q), top = Load(t + i);
    __m256i b = Select(Load(blend + i), pic, top);
    // Computes (top + b + 1) >> 1 per byte without overflow. For example, top 3 and b 6 give 5,
    // and the floor path subtracts (3 ^ 6) & 1 = 1 to get 4.
    __m256i r = _mm256_avg_epu8(top, b);
    // The floor average is the rounded one less the carried low bit.
    if (!Round) r = _mm256_sub_epi8(r, _mm256_and_si256(_mm256_xor_si256(top, b), one));
    // Kept pairs are stored back as they were loaded, so the full 32-byte store is harmless.
    _mm256_storeu_si256(q, Select(Load(keep + i), pic, r));
  }
}

}  // namespace

void BlendRowFloor_AVX2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs) {
  BlendRow<false>(picture, t, keep, blend, pairs);
}

void BlendRowRound_AVX2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs) {
  BlendRow<true>(picture, t, keep, blend, pairs);
}

}  // namespace brantel::vidora
