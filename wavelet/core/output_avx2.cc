// AVX2 row kernels of the packed output: sixteen pixel pairs (64 bytes) per
// step, the same conversion as the SSE2 kernels (see there); rows shorter
// than one step go to them, and a row's last pairs are one more step that
// overlaps the previous one.
#include <immintrin.h>

#include <cstdint>

#include "ondrel_core/output.h"

namespace brantel::ondrel {

namespace {

inline __m256i Load(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store128(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The streaming rule's chroma adjustment: + 31 (saturating) where s <= 0.
inline __m256i StreamingChroma(__m256i s) {
  const __m256i positive = _mm256_cmpgt_epi16(s, _mm256_setzero_si256());
  return _mm256_adds_epi16(s, _mm256_andnot_si256(positive, _mm256_set1_epi16(31)));
}

// Pairs j .. j + 15. packs works within each 128-bit half: the luma bytes
// come out as Y0-7 Y16-23 | Y8-15 Y24-31 and are put in order with one
// permute; the chroma bytes as U0-7 V0-7 | U8-15 V8-15, interleaved to
// U V pairs within each half. The byte unpacks then give pairs 0-3 | 8-11
// and 4-7 | 12-15, stored as four 16-byte pieces.
template <bool kStreaming>
inline void Step(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int j) {
  __m256i us = Load(u + j);
  __m256i vs = Load(v + j);
  if (kStreaming) {
    us = StreamingChroma(us);
    vs = StreamingChroma(vs);
  }
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i luma = _mm256_xor_si256(
      _mm256_permute4x64_epi64(
          _mm256_packs_epi16(_mm256_srai_epi16(Load(y + 2 * j), 6), _mm256_srai_epi16(Load(y + 2 * j + 16), 6)),
          0xD8),
      bias);
  const __m256i chroma = _mm256_xor_si256(_mm256_packs_epi16(_mm256_srai_epi16(us, 6), _mm256_srai_epi16(vs, 6)), bias);
  const __m256i uv = _mm256_unpacklo_epi8(chroma, _mm256_srli_si256(chroma, 8));
  const __m256i a = _mm256_unpacklo_epi8(uv, luma);  // pairs 0-3 | 8-11
  const __m256i b = _mm256_unpackhi_epi8(uv, luma);  // pairs 4-7 | 12-15
  uint8_t* out = dst + 4 * j;
  Store128(out, _mm256_castsi256_si128(a));
  Store128(out + 16, _mm256_castsi256_si128(b));
  Store128(out + 32, _mm256_extracti128_si256(a, 1));
  Store128(out + 48, _mm256_extracti128_si256(b, 1));
}

template <bool kStreaming>
void PackRow(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  if (pairs < 16) {
    (kStreaming ? PackUyvyRowStreaming_SSE2 : PackUyvyRowPlain_SSE2)(y, u, v, dst, pairs);
    return;
  }
  int j = 0;
  for (; j + 16 <= pairs; j += 16) Step<kStreaming>(y, u, v, dst, j);
  if (j < pairs) Step<kStreaming>(y, u, v, dst, pairs - 16);
}

}  // namespace

void PackUyvyRowPlain_AVX2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  PackRow<false>(y, u, v, dst, pairs);
}

void PackUyvyRowStreaming_AVX2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  PackRow<true>(y, u, v, dst, pairs);
}

}  // namespace brantel::ondrel
