// SSE2 RGB24 to RGB32 row kernel; whole blocks of 16 pixels (48 bytes in, 64
// out). Without a byte shuffle, each run of four pixels (12 bytes, cut from
// the three loaded registers by byte shifts) is widened in two steps: the
// third and fourth pixels move up to the upper 64-bit half, then within each
// half the second pixel moves up one byte, and masks leave every fourth byte
// zero.
#include <emmintrin.h>

#include "convert/rgb24_rgb32_rows.h"

namespace brantel::vidora {

void Rgb24ToRgb32Row_SSE2(const std::uint8_t* src, std::uint8_t* dst, int width) {
  const __m128i first = _mm_set1_epi64x(0x0000000000FFFFFF);
  const __m128i second = _mm_set1_epi64x(0x00FFFFFF00000000);
  for (int i = 0; i < width; i += 16, src += 48, dst += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
    auto widen = [&](__m128i run) {
      const __m128i halves = _mm_unpacklo_epi64(run, _mm_srli_si128(run, 6));
      return _mm_or_si128(_mm_and_si128(halves, first), _mm_and_si128(_mm_slli_epi64(halves, 8), second));
    };
    __m128i* o = reinterpret_cast<__m128i*>(dst);
    _mm_storeu_si128(o + 0, widen(a));
    _mm_storeu_si128(o + 1, widen(_mm_or_si128(_mm_srli_si128(a, 12), _mm_slli_si128(b, 4))));
    _mm_storeu_si128(o + 2, widen(_mm_or_si128(_mm_srli_si128(b, 8), _mm_slli_si128(c, 8))));
    _mm_storeu_si128(o + 3, widen(_mm_srli_si128(c, 4)));
  }
}

}  // namespace brantel::vidora
