// AVX2 YUV to RGB row kernels: the SSE2 arithmetic on 256-bit registers.
// Unpack and pack work per 128-bit lane, so each block ends with cross-lane
// permutes that put the pixels back in order.
#include <immintrin.h>

#include "convert/yuv_rgb_rows.h"

namespace brantel::vidora {

namespace {

// A 32-byte store, non-temporal (as two 16-byte halves, which need only
// 16-byte alignment) when Stream is set.
template <bool Stream>
inline void Store32(std::uint8_t* dst, __m256i v) {
  if (Stream) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(v));
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16), _mm256_extracti128_si256(v, 1));
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
  }
}

template <bool Stream>
void UyvyToRgb32Rows(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  const __m256i one = _mm256_set1_epi16(1);
  for (int i = 0; i < pairs; i += 8, src += 32, dst += 64) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));  // pairs 0-3 | 4-7
    const __m256i c = _mm256_sub_epi16(_mm256_and_si256(px, _mm256_set1_epi16(0x00FF)), _mm256_set1_epi16(128));
    const __m256i y = _mm256_srli_epi16(px, 8);
    const __m256i u = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xA0), 0xA0);
    const __m256i v = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xF5), 0xF5);
    const __m256i bOff = _mm256_mulhi_epi16(_mm256_slli_epi16(u, 8), _mm256_set1_epi16(453));
    const __m256i rOff = _mm256_mulhi_epi16(_mm256_slli_epi16(v, 8), _mm256_set1_epi16(359));
    const __m256i gOff =
        _mm256_add_epi16(_mm256_srai_epi16(_mm256_sub_epi16(one, _mm256_mullo_epi16(u, _mm256_set1_epi16(88))), 8),
                         _mm256_srai_epi16(_mm256_sub_epi16(one, _mm256_mullo_epi16(v, _mm256_set1_epi16(183))), 8));
    const __m256i br = _mm256_packus_epi16(_mm256_add_epi16(y, bOff), _mm256_add_epi16(y, rOff));
    const __m256i gy = _mm256_packus_epi16(_mm256_add_epi16(y, gOff), y);
    const __m256i bg = _mm256_unpacklo_epi8(br, gy);
    const __m256i ry = _mm256_unpackhi_epi8(br, gy);
    const __m256i a = _mm256_unpacklo_epi16(bg, ry);  // pixels 0-3 | 8-11
    const __m256i b = _mm256_unpackhi_epi16(bg, ry);  // pixels 4-7 | 12-15
    Store32<Stream>(dst, _mm256_permute2x128_si256(a, b, 0x20));
    Store32<Stream>(dst + 32, _mm256_permute2x128_si256(a, b, 0x31));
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

void I420ToRgb32Row_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i bias = _mm256_set1_epi16(128);
  for (int i = 0; i < width; i += 32, dst += 128) {
    // Luma 0-15 | 16-31 as 16-bit, chroma 0-15 as 16-bit in order.
    const __m128i* yp = reinterpret_cast<const __m128i*>(y + i);
    const __m256i uw = _mm256_sub_epi16(
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i / 2))), bias);
    const __m256i vw = _mm256_sub_epi16(
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i / 2))), bias);
    __m256i out[3][2];
    for (int h = 0; h < 2; ++h) {
      // Pixels 16h .. 16h + 15 as lanes (0-7 | 8-15) with chroma 8h .. 8h + 7.
      const __m256i yw = _mm256_slli_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(yp + h)), 6);
      // 64-bit units (0, 0, 1, 1) or (2, 2, 3, 3): each lane's low half holds its chroma.
      const __m256i up = h == 0 ? _mm256_permute4x64_epi64(uw, 0x50) : _mm256_permute4x64_epi64(uw, 0xFA);
      const __m256i vp = h == 0 ? _mm256_permute4x64_epi64(vw, 0x50) : _mm256_permute4x64_epi64(vw, 0xFA);
      const __m256i cu = _mm256_unpacklo_epi16(up, up);
      const __m256i cv = _mm256_unpacklo_epi16(vp, vp);
      out[0][h] = _mm256_srai_epi16(_mm256_add_epi16(yw, _mm256_mullo_epi16(cu, _mm256_set1_epi16(113))), 6);
      out[1][h] = _mm256_srai_epi16(_mm256_sub_epi16(_mm256_sub_epi16(yw, _mm256_mullo_epi16(cu, _mm256_set1_epi16(22))),
                                                     _mm256_mullo_epi16(cv, _mm256_set1_epi16(46))),
                                    6);
      out[2][h] = _mm256_srai_epi16(_mm256_add_epi16(yw, _mm256_mullo_epi16(cv, _mm256_set1_epi16(89))), 6);
    }
    // Packs give lane 0: pixels 0-7, 16-23; lane 1: pixels 8-15, 24-31.
    const __m256i b = _mm256_packus_epi16(out[0][0], out[0][1]);
    const __m256i g = _mm256_packus_epi16(out[1][0], out[1][1]);
    const __m256i r = _mm256_packus_epi16(out[2][0], out[2][1]);
    const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);  // 0-7|8-15, 16-23|24-31
    const __m256i r0Lo = _mm256_unpacklo_epi8(r, zero), r0Hi = _mm256_unpackhi_epi8(r, zero);
    const __m256i p0 = _mm256_unpacklo_epi16(bgLo, r0Lo);  // 0-3 | 8-11
    const __m256i p1 = _mm256_unpackhi_epi16(bgLo, r0Lo);  // 4-7 | 12-15
    const __m256i p2 = _mm256_unpacklo_epi16(bgHi, r0Hi);  // 16-19 | 24-27
    const __m256i p3 = _mm256_unpackhi_epi16(bgHi, r0Hi);  // 20-23 | 28-31
    __m256i* o = reinterpret_cast<__m256i*>(dst);
    _mm256_storeu_si256(o + 0, _mm256_permute2x128_si256(p0, p1, 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(p0, p1, 0x31));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(p2, p3, 0x20));
    _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
  }
}

}  // namespace brantel::vidora
