// SSE2 version of the four-lane 9/7 synthesis. Two output positions (an
// even one and the following odd one) share one register: lanes 0-3 hold
// position i, lanes 4-7 position i + 1, and the two tap sets live side by
// side in the constant vectors. pmulhw gives hi(c * s) exactly for 16-bit
// c and s, and paddw/psubw/psllw wrap like the reference. A tap that is
// subtracted in one half and added in the other is negated per lane
// ((t ^ m) - m with m = -1 or 0), which keeps hi(-552 * s) subtracted as the
// format requires.
#include <emmintrin.h>

#include "synthesis_kernels.h"

namespace ondrel {

namespace {

constexpr int L = kSynthesisLanes;

inline __m128i Halves(int16_t even, int16_t odd) {
  return _mm_setr_epi16(even, even, even, even, odd, odd, odd, odd);
}

// Sum of the samples k positions before and after each of the two positions.
inline __m128i PairAt(const int16_t* c, int k) {
  const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c - k * L));
  const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + k * L));
  return _mm_add_epi16(before, after);
}

inline __m128i Signed(__m128i t, __m128i mask) { return _mm_sub_epi16(_mm_xor_si128(t, mask), mask); }

}  // namespace

void Synth97Lanes4_SSE2(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension * L;
  const __m128i c0 = Halves(18270, 19757);
  const __m128i c1 = Halves(8745, 9687);
  const __m128i c2 = Halves(-942, -2562);
  const __m128i c3 = Halves(-552, -1494);
  const __m128i c4 = Halves(0, 877);
  const __m128i evenNegative = Halves(-1, 0);  // taps 1 and 3 are subtracted for even positions
  int i = 0;
  // Pairs whose loads stay inside X[-4] .. X[n + 3]: the last load of a pair
  // starting at i reaches position i + 5.
  for (; i + 1 < n && i + 5 <= n + 3; i += 2) {
    const int16_t* c = X + i * L;
    const __m128i centre = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    __m128i sum = _mm_mulhi_epi16(centre, c0);
    sum = _mm_add_epi16(sum, Signed(_mm_mulhi_epi16(PairAt(c, 1), c1), evenNegative));
    sum = _mm_add_epi16(sum, _mm_mulhi_epi16(PairAt(c, 2), c2));
    sum = _mm_add_epi16(sum, Signed(_mm_mulhi_epi16(PairAt(c, 3), c3), evenNegative));
    sum = _mm_add_epi16(sum, _mm_mulhi_epi16(PairAt(c, 4), c4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y + i * L), _mm_slli_epi16(sum, 2));
  }
  if (i < n) {
    // The last one or two positions through the reference, which reads only
    // the positions it needs.
    const int done = i;
    Synth97Lanes4_C(x + done * L, n - done, y + done * L);
  }
}

}  // namespace ondrel
