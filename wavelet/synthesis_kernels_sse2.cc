// SSE2 kernels of the 9/7 synthesis: eight 16-bit samples per register.
// Rows: eight consecutive positions (four even, four odd) per step, the two
// tap sets alternating in the constant vectors; a tap that is subtracted for
// even positions and added for odd ones is negated per lane ((t ^ m) - m with
// m = -1 or 0), which keeps hi(-552 * s) subtracted as required. Columns:
// eight lanes of one position per step, one tap set per position.
#include <emmintrin.h>

#include "synthesis_kernels.h"

namespace ondrel {

namespace {

inline __m128i Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Alternate(int16_t even, int16_t odd) {
  return _mm_setr_epi16(even, odd, even, odd, even, odd, even, odd);
}
inline __m128i Signed(__m128i t, __m128i mask) { return _mm_sub_epi16(_mm_xor_si128(t, mask), mask); }

// Sum of the values k steps before and after c.
inline __m128i Pair(const int16_t* c, ptrdiff_t step, int k) {
  return _mm_add_epi16(Load(c - k * step), Load(c + k * step));
}

}  // namespace

void Synth97Row_SSE2(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension;
  const __m128i c0 = Alternate(18270, 19757);
  const __m128i c1 = Alternate(8745, 9687);
  const __m128i c2 = Alternate(-942, -2562);
  const __m128i c3 = Alternate(-552, -1494);
  const __m128i c4 = Alternate(0, 877);
  const __m128i evenNegative = Alternate(-1, 0);
  int i = 0;
  // A step at i reads X[i - 4] .. X[i + 11], inside the extended input.
  for (; i + 8 <= n; i += 8) {
    const int16_t* c = X + i;
    __m128i sum = _mm_mulhi_epi16(Load(c), c0);
    sum = _mm_add_epi16(sum, Signed(_mm_mulhi_epi16(Pair(c, 1, 1), c1), evenNegative));
    sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Pair(c, 1, 2), c2));
    sum = _mm_add_epi16(sum, Signed(_mm_mulhi_epi16(Pair(c, 1, 3), c3), evenNegative));
    sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Pair(c, 1, 4), c4));
    Store(y + i, _mm_slli_epi16(sum, 2));
  }
  if (i < n) Synth97Row_C(x + i, n - i, y + i);  // i is even: parities keep their place
}

void Synth97Columns_SSE2(const int16_t* x, ptrdiff_t xStride, int n, int lanes, int16_t* y, ptrdiff_t yStride) {
  const int16_t* X = x + kSynthesisExtension * xStride;
  const int vectorLanes = lanes & ~7;
  const ptrdiff_t s = xStride;
  for (int i = 0; i < n; ++i) {
    const int16_t* row = X + i * s;
    int16_t* out = y + i * yStride;
    if ((i & 1) == 0) {
      for (int l = 0; l < vectorLanes; l += 8) {
        const int16_t* c = row + l;
        __m128i sum = _mm_mulhi_epi16(Load(c), _mm_set1_epi16(18270));
        sum = _mm_sub_epi16(sum, _mm_mulhi_epi16(Pair(c, s, 1), _mm_set1_epi16(8745)));
        sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Pair(c, s, 2), _mm_set1_epi16(-942)));
        sum = _mm_sub_epi16(sum, _mm_mulhi_epi16(Pair(c, s, 3), _mm_set1_epi16(-552)));
        Store(out + l, _mm_slli_epi16(sum, 2));
      }
    } else {
      for (int l = 0; l < vectorLanes; l += 8) {
        const int16_t* c = row + l;
        __m128i sum = _mm_mulhi_epi16(Load(c), _mm_set1_epi16(19757));
        sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Pair(c, s, 1), _mm_set1_epi16(9687)));
        sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Pair(c, s, 2), _mm_set1_epi16(-2562)));
        sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Pair(c, s, 3), _mm_set1_epi16(-1494)));
        sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Pair(c, s, 4), _mm_set1_epi16(877)));
        Store(out + l, _mm_slli_epi16(sum, 2));
      }
    }
  }
  if (vectorLanes < lanes)
    Synth97Columns_C(x + vectorLanes, xStride, n, lanes - vectorLanes, y + vectorLanes, yStride);
}

void InterleaveScaled_SSE2(const int16_t* low, int mLow, const int16_t* high, int mHigh, int pairs, int16_t* x) {
  const __m128i ml = _mm_set1_epi16(static_cast<int16_t>(mLow));
  const __m128i mh = _mm_set1_epi16(static_cast<int16_t>(mHigh));
  int j = 0;
  for (; j + 8 <= pairs; j += 8) {
    const __m128i lo = _mm_mullo_epi16(Load(low + j), ml);
    const __m128i hi = _mm_mullo_epi16(Load(high + j), mh);
    Store(x + 2 * j, _mm_unpacklo_epi16(lo, hi));
    Store(x + 2 * j + 8, _mm_unpackhi_epi16(lo, hi));
  }
  if (j < pairs) InterleaveScaled_C(low + j, mLow, high + j, mHigh, pairs - j, x + 2 * j);
}

}  // namespace ondrel
