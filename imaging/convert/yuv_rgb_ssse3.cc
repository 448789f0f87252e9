// SSSE3 UYVY to RGB24 row kernel: the SSE2 arithmetic, then one byte shuffle
// drops every fourth byte; whole blocks of 4 pairs (24 output bytes).
#include <tmmintrin.h>

#include "convert/yuv_rgb_rows.h"

namespace brantel::vidora {

void UyvyToRgb24Row_SSSE3(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  const __m128i one = _mm_set1_epi16(1);
  const __m128i drop4th = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  for (int i = 0; i < pairs; i += 4, src += 16, dst += 24) {
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i c = _mm_sub_epi16(_mm_and_si128(px, _mm_set1_epi16(0x00FF)), _mm_set1_epi16(128));
    const __m128i y = _mm_srli_epi16(px, 8);
    const __m128i u = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xA0), 0xA0);
    const __m128i v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xF5), 0xF5);
    const __m128i bOff = _mm_mulhi_epi16(_mm_slli_epi16(u, 8), _mm_set1_epi16(453));
    const __m128i rOff = _mm_mulhi_epi16(_mm_slli_epi16(v, 8), _mm_set1_epi16(359));
    const __m128i gOff = _mm_add_epi16(_mm_srai_epi16(_mm_sub_epi16(one, _mm_mullo_epi16(u, _mm_set1_epi16(88))), 8),
                                       _mm_srai_epi16(_mm_sub_epi16(one, _mm_mullo_epi16(v, _mm_set1_epi16(183))), 8));
    const __m128i br = _mm_packus_epi16(_mm_add_epi16(y, bOff), _mm_add_epi16(y, rOff));
    const __m128i gg = _mm_packus_epi16(_mm_add_epi16(y, gOff), y);
    const __m128i bg = _mm_unpacklo_epi8(br, gg);
    const __m128i rx = _mm_unpackhi_epi8(br, gg);
    const __m128i lo = _mm_shuffle_epi8(_mm_unpacklo_epi16(bg, rx), drop4th);  // 12 bytes: pixels 0-3
    const __m128i hi = _mm_shuffle_epi8(_mm_unpackhi_epi16(bg, rx), drop4th);  // pixels 4-7
    // 24 bytes exactly: 16 from lo | hi << 96, then the last 8 of hi.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(lo, _mm_slli_si128(hi, 12)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm_srli_si128(hi, 4));
  }
}

}  // namespace brantel::vidora
