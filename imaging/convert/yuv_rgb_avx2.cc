// AVX2 YUV to RGB row kernels: the SSE2 arithmetic on 256-bit registers.
// Unpack and pack work per 128-bit lane, so each block is stored as 128-bit
// halves in pixel order.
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
// even lane, V in the odd one), so each multiply works on both at once: with
// c8 = 256c (c = C - 128), mulhi(c8, k) = (k * c) >> 8 gives the B offset in
// the even lanes and the R offset in the odd ones. The two G terms come from
// one multiply as well, of x = 256c - 2 (saturated, so c = -128 gives -32768):
// mulhi(x, -88) = (-88c + 176/256) >> 8, which equals (1 - 88c) >> 8 because
// -88c is even, and mulhi(x, -183) = (-183c + 366/256) >> 8, which equals
// (1 - 183c) >> 8 since 366/256 lies in [1, 2); at c = -128 the saturated x
// gives 44 and 91, the exact values. Byte shuffles hand the pair's offsets to both of its pixels; the
// sums are clamped to bytes by unsigned saturation while they are packed, and
// byte and word interleaves put B, G, R and the luma in pixel order.
template <bool Stream>
void UyvyToRgb32Rows(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  const __m256i flip = _mm256_set1_epi16(-32768);
  const __m256i kBR = _mm256_set1_epi32(359 << 16 | 453);  // even lanes B from U, odd R from V
  const __m256i kG = _mm256_set1_epi32(static_cast<int>(0xFF49FFA8u));  // -183 << 16 | -88
  const __m256i two = _mm256_set1_epi16(2);
  const __m256i evenToBoth = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13,  //
                                              0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
  const __m256i oddToBoth = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,  //
                                             2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
  const __m256i swapLanes = _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,  //
                                             2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
  for (int i = 0; i < pairs; i += 8, src += 32, dst += 64) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));  // pairs 0-3 | 4-7
    // (C - 128) << 8 per lane: the low byte moved up, its top bit flipped.
    const __m256i c8 = _mm256_xor_si256(_mm256_slli_epi16(px, 8), flip);
    const __m256i br = _mm256_mulhi_epi16(c8, kBR);  // (453u) >> 8 | (359v) >> 8
    const __m256i g2 = _mm256_mulhi_epi16(_mm256_subs_epi16(c8, two), kG);  // both G terms
    const __m256i y = _mm256_srli_epi16(px, 8);
    const __m256i b = _mm256_add_epi16(y, _mm256_shuffle_epi8(br, evenToBoth));
    const __m256i r = _mm256_add_epi16(y, _mm256_shuffle_epi8(br, oddToBoth));
    const __m256i g = _mm256_add_epi16(_mm256_add_epi16(y, g2), _mm256_shuffle_epi8(g2, swapLanes));
    const __m256i bR = _mm256_packus_epi16(b, r);  // B0-7 R0-7 | B8-15 R8-15
    const __m256i gY = _mm256_packus_epi16(g, y);  // G0-7 Y0-7 | G8-15 Y8-15
    const __m256i bg = _mm256_unpacklo_epi8(bR, gY);
    const __m256i ry = _mm256_unpackhi_epi8(bR, gY);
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
// per chroma sample and added to the plain luma. The sums are clamped to
// bytes by unsigned saturation while they are packed back into pixel order.
void I420ToRgb32Row_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i bias = _mm256_set1_epi16(128);
  for (int i = 0; i < width; i += 32, dst += 128) {
    const __m256i yv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i));
    const __m256i cu = _mm256_sub_epi16(
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i / 2))), bias);
    const __m256i cv = _mm256_sub_epi16(
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i / 2))), bias);
    const __m256i bOff = _mm256_srai_epi16(_mm256_mullo_epi16(cu, _mm256_set1_epi16(113)), 6);
    const __m256i gSum = _mm256_add_epi16(_mm256_mullo_epi16(cu, _mm256_set1_epi16(-22)),
                                          _mm256_mullo_epi16(cv, _mm256_set1_epi16(-46)));
    const __m256i gOff = _mm256_srai_epi16(gSum, 6);
    const __m256i rOff = _mm256_srai_epi16(_mm256_mullo_epi16(cv, _mm256_set1_epi16(89)), 6);
    const __m256i y0 = _mm256_unpacklo_epi8(yv, zero);  // pixels 0-7 | 16-23
    const __m256i y1 = _mm256_unpackhi_epi8(yv, zero);  // pixels 8-15 | 24-31
    // Each offset for both pixels of its chroma sample, added and packed:
    // bytes of pixels 0-15 | 16-31.
    auto plus = [&](__m256i off) {
      return _mm256_packus_epi16(_mm256_add_epi16(y0, _mm256_unpacklo_epi16(off, off)),
                                 _mm256_add_epi16(y1, _mm256_unpackhi_epi16(off, off)));
    };
    const __m256i b = plus(bOff), g = plus(gOff), r = plus(rOff);
    const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
    const __m256i r0Lo = _mm256_unpacklo_epi8(r, zero), r0Hi = _mm256_unpackhi_epi8(r, zero);
    const __m256i p0 = _mm256_unpacklo_epi16(bgLo, r0Lo);  // pixels 0-3 | 16-19
    const __m256i p1 = _mm256_unpackhi_epi16(bgLo, r0Lo);  // pixels 4-7 | 20-23
    const __m256i p2 = _mm256_unpacklo_epi16(bgHi, r0Hi);  // pixels 8-11 | 24-27
    const __m256i p3 = _mm256_unpackhi_epi16(bgHi, r0Hi);  // pixels 12-15 | 28-31
    const __m256i parts[4] = {p0, p1, p2, p3};
    for (int k = 0; k < 4; ++k) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * k), _mm256_castsi256_si128(parts[k]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 64 + 16 * k), _mm256_extracti128_si256(parts[k], 1));
    }
  }
}

}  // namespace brantel::vidora
