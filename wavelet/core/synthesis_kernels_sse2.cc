// SSE2 kernels of the 9/7 synthesis: eight 16-bit lanes per register. A row
// step computes eight even and eight odd outputs (pairs j .. j + 7) from
// shifted loads of the two bands and interleaves them; a column step
// computes one output row of eight lanes, keeping the band rows of the
// current window in registers as it walks down.
#include <emmintrin.h>

#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

namespace {

inline __m128i Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i MulHi(__m128i a, __m128i b, int16_t c) { return _mm_mulhi_epi16(_mm_add_epi16(a, b), _mm_set1_epi16(c)); }

// Y[2j] from L[j-1 .. j+1] (lm1, l0, l1) and H[j-2 .. j+1] (hm2 .. h1).
inline __m128i Even(__m128i lm1, __m128i l0, __m128i l1, __m128i hm2, __m128i hm1, __m128i h0, __m128i h1) {
  __m128i sum = _mm_mulhi_epi16(l0, _mm_set1_epi16(18270));
  sum = _mm_sub_epi16(sum, MulHi(hm1, h0, 8745));
  sum = _mm_add_epi16(sum, MulHi(lm1, l1, -942));
  sum = _mm_sub_epi16(sum, MulHi(hm2, h1, -552));
  return _mm_slli_epi16(sum, 2);
}

// Y[2j + 1] from L[j-1 .. j+2] and H[j-2 .. j+2].
inline __m128i Odd(__m128i lm1, __m128i l0, __m128i l1, __m128i l2, __m128i hm2, __m128i hm1, __m128i h0,
                   __m128i h1, __m128i h2) {
  __m128i sum = _mm_mulhi_epi16(h0, _mm_set1_epi16(19757));
  sum = _mm_add_epi16(sum, MulHi(l0, l1, 9687));
  sum = _mm_add_epi16(sum, MulHi(hm1, h1, -2562));
  sum = _mm_add_epi16(sum, MulHi(lm1, l2, -1494));
  sum = _mm_add_epi16(sum, MulHi(hm2, h2, 877));
  return _mm_slli_epi16(sum, 2);
}

// Outputs 2p .. 2p + 15 of a row.
inline void RowStep(const int16_t* low, const int16_t* high, int p, int16_t* y) {
  const __m128i lm1 = Load(low + p - 1), l0 = Load(low + p), l1 = Load(low + p + 1), l2 = Load(low + p + 2);
  const __m128i hm2 = Load(high + p - 2), hm1 = Load(high + p - 1), h0 = Load(high + p), h1 = Load(high + p + 1),
                h2 = Load(high + p + 2);
  const __m128i even = Even(lm1, l0, l1, hm2, hm1, h0, h1);
  const __m128i odd = Odd(lm1, l0, l1, l2, hm2, hm1, h0, h1, h2);
  Store(y + 2 * p, _mm_unpacklo_epi16(even, odd));
  Store(y + 2 * p + 8, _mm_unpackhi_epi16(even, odd));
}

// All output rows of lanes [x, x + 8).
inline void ColumnBlock(const int16_t* const* low, const int16_t* const* high, int rows, int x, int16_t* y,
                        ptrdiff_t yStride) {
  __m128i lm1 = Load(low[-1] + x), l0 = Load(low[0] + x), l1 = Load(low[1] + x);
  __m128i hm2 = Load(high[-2] + x), hm1 = Load(high[-1] + x), h0 = Load(high[0] + x), h1 = Load(high[1] + x);
  for (int j = 0;; ++j) {
    Store(y + (2 * j) * yStride + x, Even(lm1, l0, l1, hm2, hm1, h0, h1));
    if (2 * j + 1 >= rows) break;
    const __m128i l2 = Load(low[j + 2] + x), h2 = Load(high[j + 2] + x);
    Store(y + (2 * j + 1) * yStride + x, Odd(lm1, l0, l1, l2, hm2, hm1, h0, h1, h2));
    if (2 * j + 2 >= rows) break;
    lm1 = l0, l0 = l1, l1 = l2;
    hm2 = hm1, hm1 = h0, h0 = h1, h1 = h2;
  }
}

}  // namespace

void Synth97Row_SSE2(const int16_t* low, const int16_t* high, int n, int16_t* y) {
  const int pairs = n / 2;  // complete pairs
  if (pairs < 8) {
    Synth97Row_C(low, high, n, y);
    return;
  }
  int p = 0;
  for (; p + 8 <= pairs; p += 8) RowStep(low, high, p, y);
  if (p < pairs) RowStep(low, high, pairs - 8, y);
  if (n & 1) Synth97Row_C(low + pairs, high + pairs, 1, y + n - 1);
}

void Synth97Columns_SSE2(const int16_t* const* low, const int16_t* const* high, int rows, int lanes, int16_t* y,
                         ptrdiff_t yStride) {
  if (lanes < 8 || rows <= 0) {
    Synth97Columns_C(low, high, rows, lanes, y, yStride);
    return;
  }
  int x = 0;
  for (; x + 8 <= lanes; x += 8) ColumnBlock(low, high, rows, x, y, yStride);
  if (x < lanes) ColumnBlock(low, high, rows, lanes - 8, y, yStride);
}

void ScaleSamples_SSE2(const int16_t* src, int m, int n, int16_t* dst) {
  const __m128i mv = _mm_set1_epi16(static_cast<int16_t>(m));
  if (n < 8) {
    ScaleSamples_C(src, m, n, dst);
    return;
  }
  int i = 0;
  for (; i + 8 <= n; i += 8) Store(dst + i, _mm_mullo_epi16(Load(src + i), mv));
  if (i < n) Store(dst + n - 8, _mm_mullo_epi16(Load(src + n - 8), mv));
}

}  // namespace brantel::ondrel
