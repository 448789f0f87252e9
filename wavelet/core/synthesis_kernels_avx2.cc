// AVX2 kernels of the 9/7 synthesis: sixteen 16-bit lanes per register, the
// same steps as the SSE2 kernels (see there); what is shorter than one
// vector goes to them.
#include <immintrin.h>

#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

namespace {

inline __m256i Load(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(int16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline void Store128(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// The nine taps in the order the steps use them. Broadcast from memory
// (one instruction each) rather than built from immediates (three each):
// the kernels run once per row or strip, thousands of times per picture.
alignas(16) const int16_t kTapValues[9] = {18270, 8745, -942, -552, 19757, 9687, -2562, -1494, 877};

struct TapVectors {
  __m256i e0, e1, e2, e3, o0, o1, o2, o3, o4;
  TapVectors() {
    const int16_t* t = kTapValues;
    asm("" : "+r"(t));  // keeps the compiler from folding the loads back into immediates
    e0 = _mm256_set1_epi16(t[0]), e1 = _mm256_set1_epi16(t[1]), e2 = _mm256_set1_epi16(t[2]);
    e3 = _mm256_set1_epi16(t[3]), o0 = _mm256_set1_epi16(t[4]), o1 = _mm256_set1_epi16(t[5]);
    o2 = _mm256_set1_epi16(t[6]), o3 = _mm256_set1_epi16(t[7]), o4 = _mm256_set1_epi16(t[8]);
  }
};

inline __m256i MulHi(__m256i a, __m256i b, __m256i tap) { return _mm256_mulhi_epi16(_mm256_add_epi16(a, b), tap); }

inline __m256i Even(const TapVectors& k, __m256i lm1, __m256i l0, __m256i l1, __m256i hm2, __m256i hm1, __m256i h0,
                    __m256i h1) {
  __m256i sum = _mm256_mulhi_epi16(l0, k.e0);
  sum = _mm256_sub_epi16(sum, MulHi(hm1, h0, k.e1));
  sum = _mm256_add_epi16(sum, MulHi(lm1, l1, k.e2));
  sum = _mm256_sub_epi16(sum, MulHi(hm2, h1, k.e3));
  return _mm256_slli_epi16(sum, 2);
}

inline __m256i Odd(const TapVectors& k, __m256i lm1, __m256i l0, __m256i l1, __m256i l2, __m256i hm2, __m256i hm1,
                   __m256i h0, __m256i h1, __m256i h2) {
  __m256i sum = _mm256_mulhi_epi16(h0, k.o0);
  sum = _mm256_add_epi16(sum, MulHi(l0, l1, k.o1));
  sum = _mm256_add_epi16(sum, MulHi(hm1, h1, k.o2));
  sum = _mm256_add_epi16(sum, MulHi(lm1, l2, k.o3));
  sum = _mm256_add_epi16(sum, MulHi(hm2, h2, k.o4));
  return _mm256_slli_epi16(sum, 2);
}

// Outputs 2p .. 2p + 31 of a row. The 16-bit unpacks work within each
// 128-bit half: the low one gives pairs p .. p + 3 and p + 8 .. p + 11, the
// high one p + 4 .. p + 7 and p + 12 .. p + 15.
inline void RowStep(const TapVectors& k, const int16_t* low, const int16_t* high, int p, int16_t* y) {
  const __m256i lm1 = Load(low + p - 1), l0 = Load(low + p), l1 = Load(low + p + 1), l2 = Load(low + p + 2);
  const __m256i hm2 = Load(high + p - 2), hm1 = Load(high + p - 1), h0 = Load(high + p), h1 = Load(high + p + 1),
                h2 = Load(high + p + 2);
  const __m256i even = Even(k, lm1, l0, l1, hm2, hm1, h0, h1);
  const __m256i odd = Odd(k, lm1, l0, l1, l2, hm2, hm1, h0, h1, h2);
  const __m256i a = _mm256_unpacklo_epi16(even, odd);
  const __m256i b = _mm256_unpackhi_epi16(even, odd);
  int16_t* out = y + 2 * p;
  Store128(out, _mm256_castsi256_si128(a));
  Store128(out + 8, _mm256_castsi256_si128(b));
  Store128(out + 16, _mm256_extracti128_si256(a, 1));
  Store128(out + 24, _mm256_extracti128_si256(b, 1));
}

inline void ColumnBlock(const TapVectors& k, const int16_t* const* low, const int16_t* const* high, int rows, int x,
                        int16_t* y, ptrdiff_t yStride) {
  __m256i lm1 = Load(low[-1] + x), l0 = Load(low[0] + x), l1 = Load(low[1] + x);
  __m256i hm2 = Load(high[-2] + x), hm1 = Load(high[-1] + x), h0 = Load(high[0] + x), h1 = Load(high[1] + x);
  for (int j = 0;; ++j) {
    Store(y + (2 * j) * yStride + x, Even(k, lm1, l0, l1, hm2, hm1, h0, h1));
    if (2 * j + 1 >= rows) break;
    const __m256i l2 = Load(low[j + 2] + x), h2 = Load(high[j + 2] + x);
    Store(y + (2 * j + 1) * yStride + x, Odd(k, lm1, l0, l1, l2, hm2, hm1, h0, h1, h2));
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
  const TapVectors k;
  int p = 0;
  for (; p + 16 <= pairs; p += 16) RowStep(k, low, high, p, y);
  if (p < pairs) RowStep(k, low, high, pairs - 16, y);
  if (n & 1) Synth97Row_C(low + pairs, high + pairs, 1, y + n - 1);
}

void Synth97Columns_AVX2(const int16_t* const* low, const int16_t* const* high, int rows, int lanes, int16_t* y,
                         ptrdiff_t yStride) {
  if (lanes < 16 || rows <= 0) {
    Synth97Columns_SSE2(low, high, rows, lanes, y, yStride);
    return;
  }
  const TapVectors k;
  int x = 0;
  for (; x + 16 <= lanes; x += 16) ColumnBlock(k, low, high, rows, x, y, yStride);
  if (x < lanes) ColumnBlock(k, low, high, rows, lanes - 16, y, yStride);
}

void ScaleSamples_AVX2(const int16_t* src, int m, int n, int16_t* dst) {
  if (n < 16) {
    ScaleSamples_SSE2(src, m, n, dst);
    return;
  }
  const __m256i mv = _mm256_set1_epi16(static_cast<int16_t>(m));
  int i = 0;
  for (; i + 16 <= n; i += 16) Store(dst + i, _mm256_mullo_epi16(Load(src + i), mv));
  if (i < n) Store(dst + n - 16, _mm256_mullo_epi16(Load(src + n - 16), mv));
}

}  // namespace brantel::ondrel
