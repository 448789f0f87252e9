// SSE2 row kernels between UYVY and planar 4:2:0; whole blocks only.
#include <emmintrin.h>

#include "convert/packed_planar_rows.h"

namespace brantel::vidora {

void MergeUyvyRow_SSE2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                       int pairs) {
  for (int i = 0; i < pairs; i += 16) {
    const __m128i u16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
    const __m128i v16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
    const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 2 * i));
    const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 2 * i + 16));
    const __m128i uvLo = _mm_unpacklo_epi8(u16, v16);  // U0 V0 ... U7 V7
    const __m128i uvHi = _mm_unpackhi_epi8(u16, v16);
    // Interleaving U V U V ... with Y0 Y1 Y2 ... gives U Y0 V Y1 U Y2 V Y3.
    __m128i* out = reinterpret_cast<__m128i*>(dst + 4 * i);
    _mm_storeu_si128(out + 0, _mm_unpacklo_epi8(uvLo, y0));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(uvLo, y0));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi8(uvHi, y1));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi8(uvHi, y1));
  }
}

void SplitUyvyLumaRow_SSE2(const std::uint8_t* src, std::uint8_t* y, int width) {
  for (int i = 0; i < width; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y + i), _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
  }
}

void SplitUyvyChromaRow_SSE2(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs) {
  const __m128i low = _mm_set1_epi16(0x00FF);
  for (int i = 0; i < pairs; i += 16) {
    const __m128i* in = reinterpret_cast<const __m128i*>(src + 4 * i);
    // Bytes 0 and 2 of every 4: the low byte of each 16-bit unit.
    const __m128i c0 = _mm_packus_epi16(_mm_and_si128(_mm_loadu_si128(in + 0), low),
                                        _mm_and_si128(_mm_loadu_si128(in + 1), low));  // U0 V0 ... U7 V7
    const __m128i c1 = _mm_packus_epi16(_mm_and_si128(_mm_loadu_si128(in + 2), low),
                                        _mm_and_si128(_mm_loadu_si128(in + 3), low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(u + i),
                     _mm_packus_epi16(_mm_and_si128(c0, low), _mm_and_si128(c1, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), _mm_packus_epi16(_mm_srli_epi16(c0, 8), _mm_srli_epi16(c1, 8)));
  }
}

}  // namespace brantel::vidora
