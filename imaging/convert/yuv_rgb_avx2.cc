// AVX2 YUV to RGB row kernels: the SSE2 arithmetic on 256-bit registers.
// Unpack and pack work per 128-bit lane, so each block ends with cross-lane
// permutes that put the pixels back in order.
#include <immintrin.h>

#include "convert/yuv_rgb_rows.h"

namespace brantel::vidora {

namespace {

template <bool Stream>
inline void Store16(std::uint8_t* dst, __m128i v) {
  if (Stream) _mm_stream_si128(reinterpret_cast<__m128i*>(dst), v);
  else _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}

// The chroma of a pair sits in the low byte of its two 16-bit lanes (U in the
// even lane, V in the odd one), so each multiplier pair works on both at once
// and byte shuffles hand the pair's offsets to both of its pixels. The bytes
// of a pixel are assembled with shifts and ORs rather than pack and unpack
// steps, which leaves the shuffle port less loaded.
template <bool Stream>
void UyvyToRgb32Rows(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i max = _mm256_set1_epi16(255);
  const __m256i k453_359 = _mm256_set1_epi32(359 << 16 | 453);  // even lanes B from U, odd lanes R from V
  const __m256i k88_183 = _mm256_set1_epi32(183 << 16 | 88);    // the two G terms
  const __m256i evenToBoth = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13,  //
                                              0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
  const __m256i oddToBoth = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,  //
                                             2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
  const __m256i swapLanes = _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,  //
                                             2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
  for (int i = 0; i < pairs; i += 8, src += 32, dst += 64) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));  // pairs 0-3 | 4-7
    // (C - 128) << 8 per lane: the low byte moved up, its top bit flipped.
    const __m256i c8 = _mm256_xor_si256(_mm256_slli_epi16(px, 8), _mm256_set1_epi16(-32768));
    const __m256i br = _mm256_mulhi_epi16(c8, k453_359);  // (453u) >> 8 | (359v) >> 8
    const __m256i c = _mm256_srai_epi16(c8, 8);
    const __m256i g2 = _mm256_srai_epi16(_mm256_sub_epi16(one, _mm256_mullo_epi16(c, k88_183)), 8);
    const __m256i gOff = _mm256_add_epi16(g2, _mm256_shuffle_epi8(g2, swapLanes));
    const __m256i y = _mm256_srli_epi16(px, 8);
    const __m256i b = _mm256_add_epi16(y, _mm256_shuffle_epi8(br, evenToBoth));
    const __m256i r = _mm256_add_epi16(y, _mm256_shuffle_epi8(br, oddToBoth));
    const __m256i g = _mm256_add_epi16(y, gOff);
    auto clamp = [&](__m256i x) { return _mm256_min_epi16(_mm256_max_epi16(x, zero), max); };
    const __m256i bg = _mm256_or_si256(clamp(b), _mm256_slli_epi16(clamp(g), 8));
    const __m256i ry = _mm256_or_si256(clamp(r), _mm256_and_si256(px, _mm256_set1_epi16(-256)));  // Y << 8
    const __m256i lo = _mm256_unpacklo_epi16(bg, ry);  // pixels 0-3 | 8-11
    const __m256i hi = _mm256_unpackhi_epi16(bg, ry);  // pixels 4-7 | 12-15
    Store16<Stream>(dst, _mm256_castsi256_si128(lo));
    Store16<Stream>(dst + 16, _mm256_castsi256_si128(hi));
    Store16<Stream>(dst + 32, _mm256_extracti128_si256(lo, 1));
    Store16<Stream>(dst + 48, _mm256_extracti128_si256(hi, 1));
  }
}

}  // namespace

void UyvyToRgb32Row_AVX2(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  UyvyToRgb32Rows<false>(src, dst, pairs);
}

void UyvyToRgb32RowStream_AVX2(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  if (reinterpret_cast<std::uintptr_t>(dst) % 16 == 0) UyvyToRgb32Rows<true>(src, dst, pairs);
  else UyvyToRgb32Rows<false>(src, dst, pairs);
}

// Luma bytes are widened lane by lane (pixels 0-7 | 16-23 and 8-15 | 24-31),
// which puts each pixel in the same 128-bit lane as its chroma widened in
// order (samples 0-7 | 8-15), so every step after the loads stays inside a
// lane. Since 64Y is a multiple of 64, (64Y + t) >> 6 = Y + (t >> 6): the
// terms 113u, -(22u + 46v) and 89v (each exact in 16 bits) are shifted once
// per chroma sample and added to the plain luma.
void I420ToRgb32Row_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i max = _mm256_set1_epi16(255);
  const __m256i bias = _mm256_set1_epi16(128);
  auto clamp = [&](__m256i x) { return _mm256_min_epi16(_mm256_max_epi16(x, zero), max); };
  for (int i = 0; i < width; i += 32, dst += 128) {
    const __m256i yv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i));
    const __m256i cu = _mm256_sub_epi16(
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i / 2))), bias);
    const __m256i cv = _mm256_sub_epi16(
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i / 2))), bias);
    const __m256i bOff = _mm256_srai_epi16(_mm256_mullo_epi16(cu, _mm256_set1_epi16(113)), 6);
    const __m256i gOff = _mm256_srai_epi16(
        _mm256_sub_epi16(zero, _mm256_add_epi16(_mm256_mullo_epi16(cu, _mm256_set1_epi16(22)),
                                                _mm256_mullo_epi16(cv, _mm256_set1_epi16(46)))),
        6);
    const __m256i rOff = _mm256_srai_epi16(_mm256_mullo_epi16(cv, _mm256_set1_epi16(89)), 6);
    for (int h = 0; h < 2; ++h) {
      // h = 0: pixels 0-7 | 16-23 with chroma 0-3 | 8-11; h = 1: the rest.
      const __m256i yw = h == 0 ? _mm256_unpacklo_epi8(yv, zero) : _mm256_unpackhi_epi8(yv, zero);
      auto both = [h](__m256i off) { return h == 0 ? _mm256_unpacklo_epi16(off, off) : _mm256_unpackhi_epi16(off, off); };
      const __m256i b = clamp(_mm256_add_epi16(yw, both(bOff)));
      const __m256i g = clamp(_mm256_add_epi16(yw, both(gOff)));
      const __m256i r = clamp(_mm256_add_epi16(yw, both(rOff)));
      const __m256i bg = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
      const __m256i lo = _mm256_unpacklo_epi16(bg, r);  // pixels 8h + 0-3 | 8h + 16-19
      const __m256i hi = _mm256_unpackhi_epi16(bg, r);  // pixels 8h + 4-7 | 8h + 20-23
      std::uint8_t* out = dst + 32 * h;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(lo));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm256_castsi256_si128(hi));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 64), _mm256_extracti128_si256(lo, 1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 80), _mm256_extracti128_si256(hi, 1));
    }
  }
}

}  // namespace brantel::vidora
