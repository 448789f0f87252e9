/*
 * SSE2 row kernels that compute the reference's bytes, 8 UYVY pixels or 16 luma bytes per loop
 * pass, on 16-bit lanes. Each pass makes unaligned 16-byte loads that reach step bytes left and
 * right and one row up and down. Callers therefore pass whole blocks only, and the wrappers in
 * sharpen_any.cc split off any remainder.
 */
#include <emmintrin.h>

#include "filters/sharpen_kernels.h"

namespace brantel::vidora {

namespace {

inline __m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

struct Weights {
  __m128i center, diagonal, direct;
  // Broadcast once per call so the loop reuses them. For values 1..100 no weight exceeds 2662, so
  // the cast to short keeps its bits.
  explicit Weights(const SharpenWeights& w)
      : center(_mm_set1_epi16(static_cast<short>(w.center))),
        diagonal(_mm_set1_epi16(static_cast<short>(w.diagonal))),
        direct(_mm_set1_epi16(static_cast<short>(w.direct))) {}
};

// c - n on words (signed result, not yet clamped).
inline __m128i Combine(__m128i word, __m128i diag, __m128i dir, const Weights& w) {
  __m128i c = _mm_mulhi_epu16(word, w.center);
  __m128i n = _mm_avg_epu16(_mm_mulhi_epu16(diag, w.diagonal), _mm_mulhi_epu16(dir, w.direct));
  // For values 1..100, c is at most 2303 and n at most 2047, so the 16-bit subtraction cannot
  // wrap; negative results stay negative until clamped.
  return _mm_sub_epi16(c, n);
}

// Neighbourhood averages of the bytes at p, neighbours `step` bytes away.
inline void Neighbours(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below, long p,
                       int step, __m128i* dir, __m128i* diag) {
  *dir = _mm_avg_epu8(_mm_avg_epu8(Load(cur + p - step), Load(cur + p + step)),
                      _mm_avg_epu8(Load(below + p), Load(above + p)));
  *diag = _mm_avg_epu8(_mm_avg_epu8(Load(above + p - step), Load(above + p + step)),
                       _mm_avg_epu8(Load(below + p - step), Load(below + p + step)));
}

}  // namespace

void SharpenRowUYVY_SSE2(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                         std::uint8_t* out, int x0, int x1, const SharpenWeights& weights) {
  const Weights w(weights);
  const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(255), lowByte = _mm_set1_epi16(0x00FF);
  for (int x = x0; x < x1; x += 8) {
    long p = 2L * x;
    __m128i dir, diag;
    Neighbours(above, cur, below, p, 2, &dir, &diag);
    __m128i word = Load(cur + p);
    // Signed max and min clamp to 0..255 before the shift moves the luma into the high byte beside
    // the masked source chroma.
    __m128i y = _mm_min_epi16(_mm_max_epi16(Combine(word, diag, dir, w), zero), top);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + p),
                     _mm_or_si128(_mm_slli_epi16(y, 8), _mm_and_si128(word, lowByte)));
  }
}

void SharpenRowPlanar_SSE2(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                           std::uint8_t* out, int x0, int x1, const SharpenWeights& weights) {
  const Weights w(weights);
  const __m128i zero = _mm_setzero_si128();
  for (int x = x0; x < x1; x += 16) {
    __m128i dir, diag;
    Neighbours(above, cur, below, x, 2, &dir, &diag);
    __m128i v = Load(cur + x);
    // Unpacking with zero as the first operand puts each byte in the high half of its word, giving
    // the reference's 256 * Y; lo takes bytes 0..7 and hi takes bytes 8..15.
    __m128i lo = Combine(_mm_unpacklo_epi8(zero, v), _mm_unpacklo_epi8(zero, diag), _mm_unpacklo_epi8(zero, dir), w);
    __m128i hi = Combine(_mm_unpackhi_epi8(zero, v), _mm_unpackhi_epi8(zero, diag), _mm_unpackhi_epi8(zero, dir), w);
    // The unsigned saturating pack is the clamp to 0..255 and also restores the byte order.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
}

}  // namespace brantel::vidora
