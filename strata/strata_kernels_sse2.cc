// SSE2 versions of the Strata kernels: eight coefficients (or 16 picture
// bytes) at a time with saturating 16-bit arithmetic; a 4-coefficient tail
// goes through 64-bit loads and stores.
#include <emmintrin.h>

#include "strata_kernels.h"

namespace brantel::zephane {

namespace {

// Unaligned loads, so 2-byte alignment suffices.
inline __m128i Load8(const std::int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store8(std::int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Reads 4 coefficients into the low 64 bits and zeroes the high lanes, which Store4 never writes
// back.
inline __m128i Load4(const std::int16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(std::int16_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// Saturated difference halved toward zero.
inline __m128i HalfDifference(__m128i x, __m128i r) {
  const __m128i t = _mm_subs_epi16(x, r);
  // Adds the sign bit before the arithmetic shift, matching C's /2: -5 gives (-4)>>1 = -2, and 5
  // gives 2.
  return _mm_srai_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 15)), 1);
}

// Runs op(x, r) -> (x', r') over n values of two arrays, both written back.
template <typename Op>
inline void TwoArrays(std::int16_t* x, std::int16_t* r, std::size_t n, Op op) {
  std::size_t i = 0;
  // Counts are multiples of 4, so any remainder is exactly 4: n=12 runs one 8-block and one
  // 4-block.
  for (; i + 8 <= n; i += 8) {
    __m128i a = Load8(x + i), b = Load8(r + i);
    op(a, b);
    Store8(x + i, a);
    Store8(r + i, b);
  }
  if (i < n) {
    __m128i a = Load4(x + i), b = Load4(r + i);
    op(a, b);
    Store4(x + i, a);
    Store4(r + i, b);
  }
}

// a = op(a, d) over n values.
template <typename Op>
inline void IntoFirst(std::int16_t* a, const std::int16_t* d, std::size_t n, Op op) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) Store8(a + i, op(Load8(a + i), Load8(d + i)));
  if (i < n) Store4(a + i, op(Load4(a + i), Load4(d + i)));
}

// (a, s) = op(a, s, d) over n values.
template <typename Op>
inline void IntoTwo(std::int16_t* a, std::int16_t* s, const std::int16_t* d, std::size_t n, Op op) {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m128i va = Load8(a + i), vs = Load8(s + i);
    op(va, vs, Load8(d + i));
    Store8(a + i, va);
    Store8(s + i, vs);
  }
  if (i < n) {
    __m128i va = Load4(a + i), vs = Load4(s + i);
    op(va, vs, Load4(d + i));
    Store4(a + i, va);
    Store4(s + i, vs);
  }
}

void EncodeDelta_SSE2(std::int16_t* x, std::int16_t* r, std::size_t n) {
  TwoArrays(x, r, n, [](__m128i& x, __m128i& r) {
    // The saturating subtract and add match Sat in the plain version lane for lane.
    x = _mm_subs_epi16(x, r);
    r = _mm_adds_epi16(r, x);
  });
}

void EncodeDeltaHalf_SSE2(std::int16_t* x, std::int16_t* r, std::size_t n) {
  TwoArrays(x, r, n, [](__m128i& x, __m128i& r) {
    x = HalfDifference(x, r);
    // adds(x, x) is sat(2d).
    r = _mm_adds_epi16(r, _mm_adds_epi16(x, x));
  });
}

void EncodeKeyHalf_SSE2(std::int16_t* x, std::int16_t* r, std::size_t n) {
  TwoArrays(x, r, n, [](__m128i& x, __m128i& r) {
    const __m128i d = HalfDifference(x, r);
    r = _mm_adds_epi16(r, _mm_adds_epi16(d, d));
    // Shifts the new r, which is g in the plain version.
    x = _mm_srai_epi16(r, 1);
  });
}

void Add_SSE2(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  IntoFirst(a, d, n, [](__m128i a, __m128i d) { return _mm_adds_epi16(a, d); });
}

void AddDoubled_SSE2(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  IntoFirst(a, d, n, [](__m128i a, __m128i d) { return _mm_adds_epi16(a, _mm_adds_epi16(d, d)); });
}

void Subtract_SSE2(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  IntoFirst(a, d, n, [](__m128i a, __m128i d) { return _mm_subs_epi16(a, d); });
}

void SubtractDoubled_SSE2(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  IntoFirst(a, d, n, [](__m128i a, __m128i d) { return _mm_subs_epi16(a, _mm_adds_epi16(d, d)); });
}

void Doubled_SSE2(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  // Ignores a, as Doubled_C does.
  IntoFirst(a, d, n, [](__m128i, __m128i d) { return _mm_adds_epi16(d, d); });
}

void AddKeyDifference_SSE2(std::int16_t* a, std::int16_t* s, const std::int16_t* d, std::size_t n) {
  IntoTwo(a, s, d, n, [](__m128i& a, __m128i& s, __m128i d) {
    const __m128i u = _mm_subs_epi16(d, s);
    a = _mm_adds_epi16(a, u);
    s = _mm_adds_epi16(s, u);
  });
}

void AddToBoth_SSE2(std::int16_t* a, std::int16_t* s, const std::int16_t* d, std::size_t n) {
  IntoTwo(a, s, d, n, [](__m128i& a, __m128i& s, __m128i d) {
    a = _mm_adds_epi16(a, d);
    s = _mm_adds_epi16(s, d);
  });
}

// The weighted mean is computed as A / W in single precision: |A| stays
// below 2^20 and W below 22, so A and W are exact, a tie (x.5) is exact, and
// any other quotient lies at least 1/42 from a tie while the rounding error
// of the division is below 2^-8; rounding to nearest even then gives the
// exact result.
void NoiseFilter_SSE2(std::int16_t* x, std::int16_t* history, std::size_t groups, int ring) {
  const __m128i three = _mm_set1_epi16(3);
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t g = 0; g < groups; ++g) {
    std::int16_t* values = x + g * kNoiseGroupValues;
    std::int16_t* slots = history + g * kHistorySlots * kNoiseGroupValues;
    const __m128i v = Load8(values);
    // Stored before the loop, so the current slot has weight 3 and every lane's weight is at least
    // 3.
    Store8(slots + ring * kNoiseGroupValues, v);
    __m128i weights = zero, sumLo = zero, sumHi = zero;
    for (int s = 0; s < kHistorySlots; ++s) {
      const __m128i h = Load8(slots + s * kNoiseGroupValues);
      // The two saturating differences bound |h - v| at 32767: h=32767 and v=-32768 give 32767 and
      // -32768, whose maximum is 32767.
      const __m128i distance = _mm_max_epi16(_mm_subs_epi16(h, v), _mm_subs_epi16(v, h));  // min(32767, |h - v|)
      // 3 - 32767 still fits 16 bits, so no lane wraps before the maximum with zero.
      const __m128i w = _mm_max_epi16(_mm_sub_epi16(three, distance), zero);
      // At most 7 * 3 = 21, so the 16-bit add cannot overflow.
      weights = _mm_add_epi16(weights, w);
      const __m128i lo = _mm_mullo_epi16(h, w), hi = _mm_mulhi_epi16(h, w);
      // mullo and mulhi give the low and high halves of each signed product; interleaving them
      // rebuilds the 32-bit products of lanes 0-3 and 4-7.
      sumLo = _mm_add_epi32(sumLo, _mm_unpacklo_epi16(lo, hi));
      sumHi = _mm_add_epi32(sumHi, _mm_unpackhi_epi16(lo, hi));
    }
    const __m128 wLo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(weights, zero));
    const __m128 wHi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(weights, zero));
    // The conversion rounds in the current MXCSR mode, which is round to nearest even by default,
    // as DivideRoundEven.
    const __m128i meanLo = _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(sumLo), wLo));
    const __m128i meanHi = _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(sumHi), wHi));
    // Saturating pack to int16, like Sat.
    Store8(values, _mm_packs_epi32(meanLo, meanHi));
  }
}

inline __m128i Load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Sums of adjacent 32-bit lane pairs, in both lanes of each pair.
inline __m128i PairSums(__m128i v) { return _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1))); }

void PixelFilter_SSE2(std::uint8_t* picture, std::uint8_t* history, std::size_t chunks, int ring) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sixteen = _mm_set1_epi16(16);
  for (std::size_t c = 0; c < chunks; ++c) {
    std::uint8_t* chunk = picture + c * kPixelChunkBytes;
    std::uint8_t* slots = history + c * kHistorySlots * kPixelChunkBytes;
    const __m128i g = Load16(chunk);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + ring * kPixelChunkBytes), g);
    // Widened to 16 bits so byte differences from -255 to 255 fit.
    const __m128i gLo = _mm_unpacklo_epi8(g, zero), gHi = _mm_unpackhi_epi8(g, zero);
    __m128i sumLo = zero, sumHi = zero, weights = zero;
    for (int s = 0; s < kHistorySlots; ++s) {
      const __m128i h = Load16(slots + s * kPixelChunkBytes);
      const __m128i hLo = _mm_unpacklo_epi8(h, zero), hHi = _mm_unpackhi_epi8(h, zero);
      const __m128i dLo = _mm_sub_epi16(hLo, gLo), dHi = _mm_sub_epi16(hHi, gHi);
      // Distances of the four groups: [D0 D0 D1 D1] and [D2 D2 D3 D3].
      const __m128i distLo = _mm_srai_epi32(PairSums(_mm_madd_epi16(dLo, dLo)), 4);
      // madd adds the squares of neighbouring bytes, and PairSums adds lane pairs, giving each
      // 4-byte group's distance twice before the shift by 4.
      const __m128i distHi = _mm_srai_epi32(PairSums(_mm_madd_epi16(dHi, dHi)), 4);
      // [w0 w0 w1 w1 w2 w2 w3 w3]
      const __m128i w = _mm_max_epi16(_mm_subs_epi16(sixteen, _mm_packs_epi32(distLo, distHi)), zero);
      // Weights reach at most 7 * 16 = 112 per lane, inside the reciprocal table.
      weights = _mm_add_epi16(weights, w);
      // unpacklo gives [w0 w0 w0 w0 w1 w1 w1 w1], one weight per byte of the two groups in hLo.
      // The saturating add stands for the plain cap of 32767.
      sumLo = _mm_adds_epi16(sumLo, _mm_mullo_epi16(hLo, _mm_unpacklo_epi16(w, w)));
      sumHi = _mm_adds_epi16(sumHi, _mm_mullo_epi16(hHi, _mm_unpackhi_epi16(w, w)));
    }
    // Lanes 0, 2, 4 and 6 hold w0 to w3.
    const int r0 = kReciprocals[_mm_extract_epi16(weights, 0)];
    const int r1 = kReciprocals[_mm_extract_epi16(weights, 2)];
    const int r2 = kReciprocals[_mm_extract_epi16(weights, 4)];
    const int r3 = kReciprocals[_mm_extract_epi16(weights, 6)];
    const __m128i tLo = _mm_set_epi16(r1, r1, r1, r1, r0, r0, r0, r0);
    const __m128i tHi = _mm_set_epi16(r3, r3, r3, r3, r2, r2, r2, r2);
    // mulhi_epu16 is (sum * T) >> 16 unsigned, as in the plain version, and packus clamps to
    // 0..255.
    const __m128i out = _mm_packus_epi16(_mm_mulhi_epu16(sumLo, tLo), _mm_mulhi_epu16(sumHi, tHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chunk), out);
  }
}

void PixelFilterLuma_SSE2(std::uint8_t* picture, std::uint8_t* history, std::size_t chunks, int ring) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i sixteen = _mm_set1_epi16(16);
  // Keeps the even bytes (chroma); shifting right by 8 extracts the odd bytes (luma).
  const __m128i chromaMask = _mm_set1_epi16(0x00FF);
  const __m128i max = _mm_set1_epi16(255);
  for (std::size_t c = 0; c < chunks; ++c) {
    std::uint8_t* chunk = picture + c * kPixelChunkBytes;
    std::uint8_t* slots = history + c * kHistorySlots * kPixelChunkBytes;
    const __m128i g = Load16(chunk);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(slots + ring * kPixelChunkBytes), g);
    const __m128i gY = _mm_srli_epi16(g, 8);  // the 8 luma bytes of two groups
    __m128i sum = zero, weights = zero;
    for (int s = 0; s < kHistorySlots; ++s) {
      const __m128i hY = _mm_srli_epi16(Load16(slots + s * kPixelChunkBytes), 8);
      const __m128i d = _mm_sub_epi16(hY, gY);
      // Eight luma values form two groups of 4, so D0 lands in lanes 0-1 and D1 in lanes 2-3.
      const __m128i dist = _mm_srai_epi32(PairSums(_mm_madd_epi16(d, d)), 4);  // [D0 D0 D1 D1]
      // Packing dist twice gives [D0 D0 D1 D1 D0 D0 D1 D1]; only the low half is used below.
      const __m128i w = _mm_max_epi16(_mm_subs_epi16(sixteen, _mm_packs_epi32(dist, dist)), zero);
      weights = _mm_add_epi16(weights, w);
      // [w0 w0 w0 w0 w1 w1 w1 w1] lines up with the luma of group 0 (lanes 0-3) and group 1 (lanes
      // 4-7).
      sum = _mm_adds_epi16(sum, _mm_mullo_epi16(hY, _mm_unpacklo_epi16(w, w)));
    }
    const int r0 = kReciprocals[_mm_extract_epi16(weights, 0)];
    const int r1 = kReciprocals[_mm_extract_epi16(weights, 2)];
    const __m128i t = _mm_set_epi16(r1, r1, r1, r1, r0, r0, r0, r0);
    // Clamped to 255 before shifting back into the high byte.
    const __m128i y = _mm_min_epi16(_mm_mulhi_epu16(sum, t), max);
    // The filtered luma goes into the odd bytes beside the unchanged chroma of g.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chunk), _mm_or_si128(_mm_and_si128(g, chromaMask), _mm_slli_epi16(y, 8)));
  }
}

}  // namespace

const StrataKernels& Sse2Kernels() {
  static const StrataKernels k{EncodeDelta_SSE2,     EncodeDeltaHalf_SSE2, EncodeKeyHalf_SSE2,   Add_SSE2,
                               AddDoubled_SSE2,      Subtract_SSE2,        SubtractDoubled_SSE2, Doubled_SSE2,
                               AddKeyDifference_SSE2, AddToBoth_SSE2,      NoiseFilter_SSE2,     PixelFilter_SSE2,
                               PixelFilterLuma_SSE2};
  return k;
}

}  // namespace brantel::zephane
