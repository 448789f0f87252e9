// AVX2 RGB24 to RGB32 row kernel; whole blocks of 32 pixels (96 bytes in, 128
// out). Each group of eight pixels (24 bytes) is loaded as two overlapping
// 16-byte halves, bytes 0-15 into the lower lane and bytes 8-23 into the upper
// one, so that no load reaches past the group; one byte shuffle then spreads
// each lane's four pixels to 16 bytes with a zero fourth byte.
#include <immintrin.h>

#include "convert/rgb24_rgb32_rows.h"

namespace brantel::vidora {

void Rgb24ToRgb32Row_AVX2(const std::uint8_t* src, std::uint8_t* dst, int width) {
  constexpr char Z = -128;  // a shuffle index that gives a zero byte
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, Z, 3, 4, 5, Z, 6, 7, 8, Z, 9, 10, 11, Z,  //
                                          4, 5, 6, Z, 7, 8, 9, Z, 10, 11, 12, Z, 13, 14, 15, Z);
  for (int i = 0; i < width; i += 32, src += 96, dst += 128) {
    for (int k = 0; k < 4; ++k) {
      const std::uint8_t* s = src + 24 * k;
      const __m256i halves = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8)), 1);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32 * k), _mm256_shuffle_epi8(halves, spread));
    }
  }
}

}  // namespace brantel::vidora
