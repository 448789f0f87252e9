// SSE2 row kernels of the packed output: eight pixel pairs per step; a row's
// last pairs are one more step overlapping the previous one, and rows
// shorter than one step go through the plain C kernels.
//
// The rows are written with ordinary stores. Non-temporal stores were
// measured six times slower here: a field's 414 KB (a frame's 829 KB)
// fits in the second-level cache, where the caller reads it next, while
// streaming stores send every byte to memory.
#include <emmintrin.h>

#include <cstdint>

#include "ondrel_core/output.h"

namespace brantel::ondrel {

namespace {

// Eight samples to eight bytes: >> 6, clamp to -128 .. 127, + 128.
inline __m128i ToBytes(__m128i lo, __m128i hi) {
  const __m128i packed = _mm_packs_epi16(_mm_srai_epi16(lo, 6), _mm_srai_epi16(hi, 6));
  return _mm_xor_si128(packed, _mm_set1_epi8(static_cast<char>(0x80)));
}

// The streaming rule's chroma adjustment: + 31 (saturating) where s <= 0.
inline __m128i StreamingChroma(__m128i s) {
  const __m128i nonPositive = _mm_cmplt_epi16(s, _mm_set1_epi16(1));
  return _mm_adds_epi16(s, _mm_and_si128(nonPositive, _mm_set1_epi16(31)));
}

template <bool kStreaming>
inline void Step(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int j) {
  const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 2 * j));
  const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 2 * j + 8));
  __m128i us = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + j));
  __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + j));
  if (kStreaming) {
    us = StreamingChroma(us);
    vs = StreamingChroma(vs);
  }
  const __m128i luma = ToBytes(y0, y1);    // Y0 Y1 Y2 ... Y15
  const __m128i chroma = ToBytes(us, vs);  // U0 .. U7 V0 .. V7
  const __m128i uv = _mm_unpacklo_epi8(chroma, _mm_srli_si128(chroma, 8));  // U0 V0 U1 V1 ...
  const __m128i out0 = _mm_unpacklo_epi8(uv, luma);  // U0 Y0 V0 Y1 U1 Y2 V1 Y3 ...
  const __m128i out1 = _mm_unpackhi_epi8(uv, luma);
  __m128i* d = reinterpret_cast<__m128i*>(dst + 4 * j);
  _mm_storeu_si128(d, out0);
  _mm_storeu_si128(d + 1, out1);
}

template <bool kStreaming>
void PackRow(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  if (pairs < 8) {
    (kStreaming ? PackUyvyRowStreaming_C : PackUyvyRowPlain_C)(y, u, v, dst, pairs);
    return;
  }
  int j = 0;
  for (; j + 8 <= pairs; j += 8) Step<kStreaming>(y, u, v, dst, j);
  if (j < pairs) Step<kStreaming>(y, u, v, dst, pairs - 8);
}

}  // namespace

void PackUyvyRowPlain_SSE2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  PackRow<false>(y, u, v, dst, pairs);
}

void PackUyvyRowStreaming_SSE2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  PackRow<true>(y, u, v, dst, pairs);
}

}  // namespace brantel::ondrel
