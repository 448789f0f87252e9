/*
 * AVX2 contrast row kernels, 32 bytes per iteration. Each luma value becomes the signed word
 * (Y-128)*256, is scaled by a multiply-high with the factor and recentred on 128. Byte rows widen
 * to words and pack back with saturation; word rows clamp explicitly and keep each chroma byte.
 */
#include <immintrin.h>

#include "filters/contrast_kernels.h"

namespace brantel::vidora {

namespace {
// Signed words (Y - 128) * 256 + low bits -> 128 + high half of the product.
inline __m256i Scale(__m256i signedWords, __m256i factor) {
  return _mm256_add_epi16(_mm256_mulhi_epi16(signedWords, factor), _mm256_set1_epi16(128));
}
// Bytes -> contrast bytes, via words 256 * Y - 32768.
inline __m256i ContrastBytes(__m256i v, __m256i factor) {
  const __m256i zero = _mm256_setzero_si256(), bias = _mm256_set1_epi16(-32768);
  // Zero as the low byte gives 256*Y, and the XOR gives (Y-128)*256; e.g. Y=100, F=384:
  // -7168*384>>16 = -42, so 86.
  __m256i lo = Scale(_mm256_xor_si256(_mm256_unpacklo_epi8(zero, v), bias), factor);
  __m256i hi = Scale(_mm256_xor_si256(_mm256_unpackhi_epi8(zero, v), bias), factor);
  // Unpack and pack both work within 128-bit lanes, so bytes come back in their order; saturation
  // clamps to 0..255.
  return _mm256_packus_epi16(lo, hi);
}
}  // namespace

void ContrastWordsRow_AVX2(std::uint8_t* row, int n, int factor) {
  const __m256i f = _mm256_set1_epi16(static_cast<short>(factor));
  const __m256i bias = _mm256_set1_epi16(-32768), lowByte = _mm256_set1_epi16(0x00FF);
  const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi16(255);
  // Only whole 32-byte blocks are processed; the caller handles the tail.
  for (int i = 0; i < n; i += 32) {
    __m256i* q = reinterpret_cast<__m256i*>(row + i);
    __m256i w = _mm256_loadu_si256(q);
    __m256i y = Scale(_mm256_xor_si256(w, bias), f);
    y = _mm256_min_epi16(_mm256_max_epi16(y, zero), top);
    _mm256_storeu_si256(q, _mm256_or_si256(_mm256_slli_epi16(y, 8), _mm256_and_si256(w, lowByte)));
  }
}

void ContrastBytesRow_AVX2(std::uint8_t* row, int n, int factor) {
  const __m256i f = _mm256_set1_epi16(static_cast<short>(factor));
  for (int i = 0; i < n; i += 32) {
    __m256i* q = reinterpret_cast<__m256i*>(row + i);
    _mm256_storeu_si256(q, ContrastBytes(_mm256_loadu_si256(q), f));
  }
}

void BrightContrastBytesRow_AVX2(std::uint8_t* row, int n, int brightness, int factor) {
  const __m256i f = _mm256_set1_epi16(static_cast<short>(factor));
  // The brightness magnitude, at most 255, fits one byte; its sign picks a saturating add or
  // subtract.
  const __m256i b = _mm256_set1_epi8(static_cast<char>(brightness < 0 ? -brightness : brightness));
  const bool up = brightness >= 0;
  for (int i = 0; i < n; i += 32) {
    __m256i* q = reinterpret_cast<__m256i*>(row + i);
    __m256i v = _mm256_loadu_si256(q);
    v = up ? _mm256_adds_epu8(v, b) : _mm256_subs_epu8(v, b);
    _mm256_storeu_si256(q, ContrastBytes(v, f));
  }
}

}  // namespace brantel::vidora
