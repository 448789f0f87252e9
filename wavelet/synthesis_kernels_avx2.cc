// AVX2 kernels of the 9/7 synthesis: sixteen 16-bit samples per register,
// the same arithmetic as the SSE2 kernels (see there); what is left over
// goes to them.
#include <immintrin.h>

#include "synthesis_kernels.h"

namespace ondrel {

namespace {

inline __m256i Load(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(int16_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline __m256i Alternate(int16_t even, int16_t odd) {
  return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint16_t>(even)) |
                           static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(odd)) << 16));
}
inline __m256i Signed(__m256i t, __m256i mask) { return _mm256_sub_epi16(_mm256_xor_si256(t, mask), mask); }
inline __m256i Pair(const int16_t* c, ptrdiff_t step, int k) {
  return _mm256_add_epi16(Load(c - k * step), Load(c + k * step));
}

}  // namespace

void Synth97Row_AVX2(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension;
  const __m256i c0 = Alternate(18270, 19757);
  const __m256i c1 = Alternate(8745, 9687);
  const __m256i c2 = Alternate(-942, -2562);
  const __m256i c3 = Alternate(-552, -1494);
  const __m256i c4 = Alternate(0, 877);
  const __m256i evenNegative = Alternate(-1, 0);
  int i = 0;
  // A step at i reads X[i - 4] .. X[i + 19], inside the extended input.
  for (; i + 16 <= n; i += 16) {
    const int16_t* c = X + i;
    __m256i sum = _mm256_mulhi_epi16(Load(c), c0);
    sum = _mm256_add_epi16(sum, Signed(_mm256_mulhi_epi16(Pair(c, 1, 1), c1), evenNegative));
    sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(Pair(c, 1, 2), c2));
    sum = _mm256_add_epi16(sum, Signed(_mm256_mulhi_epi16(Pair(c, 1, 3), c3), evenNegative));
    sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(Pair(c, 1, 4), c4));
    Store(y + i, _mm256_slli_epi16(sum, 2));
  }
  if (i < n) Synth97Row_SSE2(x + i, n - i, y + i);  // i is even: parities keep their place
}

void Synth97Columns_AVX2(const int16_t* x, ptrdiff_t xStride, int n, int lanes, int16_t* y, ptrdiff_t yStride) {
  const int16_t* X = x + kSynthesisExtension * xStride;
  const int vectorLanes = lanes & ~15;
  const ptrdiff_t s = xStride;
  for (int i = 0; i < n; ++i) {
    const int16_t* row = X + i * s;
    int16_t* out = y + i * yStride;
    if ((i & 1) == 0) {
      for (int l = 0; l < vectorLanes; l += 16) {
        const int16_t* c = row + l;
        __m256i sum = _mm256_mulhi_epi16(Load(c), _mm256_set1_epi16(18270));
        sum = _mm256_sub_epi16(sum, _mm256_mulhi_epi16(Pair(c, s, 1), _mm256_set1_epi16(8745)));
        sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(Pair(c, s, 2), _mm256_set1_epi16(-942)));
        sum = _mm256_sub_epi16(sum, _mm256_mulhi_epi16(Pair(c, s, 3), _mm256_set1_epi16(-552)));
        Store(out + l, _mm256_slli_epi16(sum, 2));
      }
    } else {
      for (int l = 0; l < vectorLanes; l += 16) {
        const int16_t* c = row + l;
        __m256i sum = _mm256_mulhi_epi16(Load(c), _mm256_set1_epi16(19757));
        sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(Pair(c, s, 1), _mm256_set1_epi16(9687)));
        sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(Pair(c, s, 2), _mm256_set1_epi16(-2562)));
        sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(Pair(c, s, 3), _mm256_set1_epi16(-1494)));
        sum = _mm256_add_epi16(sum, _mm256_mulhi_epi16(Pair(c, s, 4), _mm256_set1_epi16(877)));
        Store(out + l, _mm256_slli_epi16(sum, 2));
      }
    }
  }
  if (vectorLanes < lanes)
    Synth97Columns_SSE2(x + vectorLanes, xStride, n, lanes - vectorLanes, y + vectorLanes, yStride);
}

}  // namespace ondrel
