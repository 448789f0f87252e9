// AVX2 kernels of the 9/7 synthesis: sixteen 16-bit lanes per register, the
// same steps as the SSE2 kernels (see there); what is shorter than one
// vector goes to them.
#include <immintrin.h>

#include "synthesis_kernels.h"

namespace ondrel {

namespace {

inline __m256i Load(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(int16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline void Store128(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Adds the two taps with 16-bit wraparound before the high-half multiply, so the pair sum wraps as
// it does in the plain kernel.
inline __m256i MulHi(__m256i a, __m256i b, int16_t c) {
  return _mm256_mulhi_epi16(_mm256_add_epi16(a, b), _mm256_set1_epi16(c));
}

// Even output 2p: l0 is X[2p], the high neighbours hm1 and h0 sit at X[2p - 1] and X[2p + 1], lm1
// and l1 two away, and hm2 and h1 three away.
inline __m256i Even(__m256i lm1, __m256i l0, __m256i l1, __m256i hm2, __m256i hm1, __m256i h0, __m256i h1) {
  __m256i sum = _mm256_mulhi_epi16(l0, _mm256_set1_epi16(18270));
  sum = _mm256_sub_epi16(sum, MulHi(hm1, h0, 8745));
  sum = _mm256_add_epi16(sum, MulHi(lm1, l1, -942));
  sum = _mm256_sub_epi16(sum, MulHi(hm2, h1, -552));
  return _mm256_slli_epi16(sum, 2);
}

// Odd output 2p + 1: h0 is X[2p + 1], l0 and l1 sit one away, hm1 and h1 two away, lm1 and l2
// three away, and hm2 and h2 four away.
inline __m256i Odd(__m256i lm1, __m256i l0, __m256i l1, __m256i l2, __m256i hm2, __m256i hm1, __m256i h0,
                   __m256i h1, __m256i h2) {
  __m256i sum = _mm256_mulhi_epi16(h0, _mm256_set1_epi16(19757));
  sum = _mm256_add_epi16(sum, MulHi(l0, l1, 9687));
  sum = _mm256_add_epi16(sum, MulHi(hm1, h1, -2562));
  sum = _mm256_add_epi16(sum, MulHi(lm1, l2, -1494));
  sum = _mm256_add_epi16(sum, MulHi(hm2, h2, 877));
  return _mm256_slli_epi16(sum, 2);
}

// Outputs 2p .. 2p + 31 of a row. The 16-bit unpacks work within each
// 128-bit half: the low one gives pairs p .. p + 3 and p + 8 .. p + 11, the
// high one p + 4 .. p + 7 and p + 12 .. p + 15.
inline void RowStep(const int16_t* low, const int16_t* high, int p, int16_t* y) {
  // Shifted loads of the same arrays give each lane its own neighbours; the reads of high reach
  // from p - 2 up to p + 17.
  const __m256i lm1 = Load(low + p - 1), l0 = Load(low + p), l1 = Load(low + p + 1), l2 = Load(low + p + 2);
  const __m256i hm2 = Load(high + p - 2), hm1 = Load(high + p - 1), h0 = Load(high + p), h1 = Load(high + p + 1),
                h2 = Load(high + p + 2);
  const __m256i even = Even(lm1, l0, l1, hm2, hm1, h0, h1);
  const __m256i odd = Odd(lm1, l0, l1, l2, hm2, hm1, h0, h1, h2);
  const __m256i a = _mm256_unpacklo_epi16(even, odd);
  const __m256i b = _mm256_unpackhi_epi16(even, odd);
  int16_t* out = y + 2 * p;
  Store128(out, _mm256_castsi256_si128(a));
  Store128(out + 8, _mm256_castsi256_si128(b));
  Store128(out + 16, _mm256_extracti128_si256(a, 1));
  Store128(out + 24, _mm256_extracti128_si256(b, 1));
}

inline void ColumnBlock(const int16_t* const* low, const int16_t* const* high, int rows, int x, int16_t* y,
                        ptrdiff_t yStride) {
  __m256i lm1 = Load(low[-1] + x), l0 = Load(low[0] + x), l1 = Load(low[1] + x);
  __m256i hm2 = Load(high[-2] + x), hm1 = Load(high[-1] + x), h0 = Load(high[0] + x), h1 = Load(high[1] + x);
  // Slides a window down the columns. Each round emits an even row and an odd row and loads only
  // the next low and high row, stopping as soon as `rows` outputs are written. For example, rows =
  // 5 writes rows 0 and 1, then 2 and 3, then 4, and breaks.
  for (int j = 0;; ++j) {
    Store(y + (2 * j) * yStride + x, Even(lm1, l0, l1, hm2, hm1, h0, h1));
    if (2 * j + 1 >= rows) break;
    const __m256i l2 = Load(low[j + 2] + x), h2 = Load(high[j + 2] + x);
    Store(y + (2 * j + 1) * yStride + x, Odd(lm1, l0, l1, l2, hm2, hm1, h0, h1, h2));
    if (2 * j + 2 >= rows) break;
    lm1 = l0, l0 = l1, l1 = l2;
    hm2 = hm1, hm1 = h0, h0 = h1, h1 = h2;
  }
}

}  // namespace

void Synth97Row_AVX2(const int16_t* low, const int16_t* high, int n, int16_t* y) {
  const int pairs = n / 2;  // complete pairs
  if (pairs < 16) {
    Synth97Row_SSE2(low, high, n, y);
    return;
  }
  int p = 0;
  for (; p + 16 <= pairs; p += 16) RowStep(low, high, p, y);
  // A leftover of pairs gets one more block that ends at the last pair and rewrites some outputs
  // with the same values: pairs = 20 runs p = 0 and then p = 4, which covers pairs 4 to 19.
  if (p < pairs) RowStep(low, high, pairs - 16, y);
  // An odd n leaves one even output beyond the last complete pair.
  if (n & 1) Synth97Row_C(low + pairs, high + pairs, 1, y + n - 1);
}

void Synth97Columns_AVX2(const int16_t* const* low, const int16_t* const* high, int rows, int lanes, int16_t* y,
                         ptrdiff_t yStride) {
  if (lanes < 16 || rows <= 0) {
    Synth97Columns_SSE2(low, high, rows, lanes, y, yStride);
    return;
  }
  int x = 0;
  for (; x + 16 <= lanes; x += 16) ColumnBlock(low, high, rows, x, y, yStride);
  // Lanes use the same overlap: lanes = 40 runs blocks at 0 and 16, then one at 24.
  if (x < lanes) ColumnBlock(low, high, rows, lanes - 16, y, yStride);
}

void ScaleSamples_AVX2(const int16_t* src, int m, int n, int16_t* dst) {
  if (n < 16) {
    ScaleSamples_SSE2(src, m, n, dst);
    return;
  }
  const __m256i mv = _mm256_set1_epi16(static_cast<int16_t>(m));
  int i = 0;
  // _mm256_mullo_epi16 keeps only the low 16 bits, so each product wraps; the tail block again
  // ends exactly at n.
  for (; i + 16 <= n; i += 16) Store(dst + i, _mm256_mullo_epi16(Load(src + i), mv));
  if (i < n) Store(dst + n - 16, _mm256_mullo_epi16(Load(src + n - 16), mv));
}

}  // namespace ondrel
