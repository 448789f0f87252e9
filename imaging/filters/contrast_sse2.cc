/*
 * SSE2 counterparts of the contrast row kernels, handling 16 bytes per loop. Luma is mapped to the
 * signed word (Y-128)*256, multiplied by the factor keeping the high 16 bits, and shifted back by
 * 128. Byte rows go through word unpack and saturating pack; word rows clamp to 0..255 and restore
 * the chroma byte.
 */
#include <emmintrin.h>

#include "filters/contrast_kernels.h"

namespace brantel::vidora {

namespace {
// Signed words (Y - 128) * 256 + low bits -> 128 + high half of the product.
inline __m128i Scale(__m128i signedWords, __m128i factor) {
  // With F at most 512 the high half lies in -256..255, so adding 128 cannot wrap a 16-bit lane.
  return _mm_add_epi16(_mm_mulhi_epi16(signedWords, factor), _mm_set1_epi16(128));
}
// Bytes -> contrast bytes, via words 256 * Y - 32768.
inline __m128i ContrastBytes(__m128i v, __m128i factor) {
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(-32768);
  __m128i lo = Scale(_mm_xor_si128(_mm_unpacklo_epi8(zero, v), bias), factor);
  __m128i hi = Scale(_mm_xor_si128(_mm_unpackhi_epi8(zero, v), bias), factor);
  return _mm_packus_epi16(lo, hi);
}
}  // namespace

void ContrastWordsRow_SSE2(std::uint8_t* row, int n, int factor) {
  const __m128i f = _mm_set1_epi16(static_cast<short>(factor));
  const __m128i bias = _mm_set1_epi16(-32768), lowByte = _mm_set1_epi16(0x00FF);
  const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi16(255);
  for (int i = 0; i < n; i += 16) {
    __m128i* q = reinterpret_cast<__m128i*>(row + i);
    __m128i w = _mm_loadu_si128(q);
    __m128i y = Scale(_mm_xor_si128(w, bias), f);
    y = _mm_min_epi16(_mm_max_epi16(y, zero), top);
    // The clamped luma goes to the high byte, and the low (chroma) byte of w is kept unchanged.
    _mm_storeu_si128(q, _mm_or_si128(_mm_slli_epi16(y, 8), _mm_and_si128(w, lowByte)));
  }
}

void ContrastBytesRow_SSE2(std::uint8_t* row, int n, int factor) {
  const __m128i f = _mm_set1_epi16(static_cast<short>(factor));
  for (int i = 0; i < n; i += 16) {
    __m128i* q = reinterpret_cast<__m128i*>(row + i);
    _mm_storeu_si128(q, ContrastBytes(_mm_loadu_si128(q), f));
  }
}

void BrightContrastBytesRow_SSE2(std::uint8_t* row, int n, int brightness, int factor) {
  const __m128i f = _mm_set1_epi16(static_cast<short>(factor));
  const __m128i b = _mm_set1_epi8(static_cast<char>(brightness < 0 ? -brightness : brightness));
  const bool up = brightness >= 0;
  for (int i = 0; i < n; i += 16) {
    __m128i* q = reinterpret_cast<__m128i*>(row + i);
    __m128i v = _mm_loadu_si128(q);
    // Saturating byte arithmetic stops at 0 and 255, as the reference clamps y + brightness.
    v = up ? _mm_adds_epu8(v, b) : _mm_subs_epu8(v, b);
    _mm_storeu_si128(q, ContrastBytes(v, f));
  }
}

}  // namespace brantel::vidora
