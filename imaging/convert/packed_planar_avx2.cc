// AVX2 row kernels between UYVY and planar 4:2:0; whole blocks only. The
// 256-bit unpack and pack instructions work per 128-bit lane, so inputs are
// loaded lane-ordered and outputs are put back in order with cross-lane
// permutes. The merge and the luma split ask for their sources 512 luma
// bytes ahead of use (measured 7% and 12% faster at 720 x 576; at 1920 x
// 1080 both run at the memory's pace either way).
#include <immintrin.h>

#include "convert/packed_planar_rows.h"

namespace brantel::vidora {

void MergeUyvyRow_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                       int pairs) {
  for (int i = 0; i < pairs; i += 32) {
    // Both lines a luma block may touch, as its start need not be aligned.
    _mm_prefetch(reinterpret_cast<const char*>(y + 2 * i) + 512, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(y + 2 * i) + 576, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(u + i) + 256, _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(v + i) + 256, _MM_HINT_T0);
    // Chroma in 64-bit order (0, 2, 1, 3) so each lane's unpack sees the
    // chroma of its own luma.
    const __m256i u32 = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + i)), 0xD8);
    const __m256i v32 = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i)), 0xD8);
    const __m256i y0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + 2 * i));
    const __m256i y1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + 2 * i + 32));
    const __m256i uvLo = _mm256_unpacklo_epi8(u32, v32);  // lane 0: pairs 0-7, lane 1: pairs 8-15
    const __m256i uvHi = _mm256_unpackhi_epi8(u32, v32);  // pairs 16-23, 24-31
    const __m256i a = _mm256_unpacklo_epi8(uvLo, y0);     // pairs 0-3 | 8-11
    const __m256i b = _mm256_unpackhi_epi8(uvLo, y0);     // pairs 4-7 | 12-15
    const __m256i c = _mm256_unpacklo_epi8(uvHi, y1);
    const __m256i d = _mm256_unpackhi_epi8(uvHi, y1);
    __m256i* out = reinterpret_cast<__m256i*>(dst + 4 * i);
    _mm256_storeu_si256(out + 0, _mm256_permute2x128_si256(a, b, 0x20));
    _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(a, b, 0x31));
    _mm256_storeu_si256(out + 2, _mm256_permute2x128_si256(c, d, 0x20));
    _mm256_storeu_si256(out + 3, _mm256_permute2x128_si256(c, d, 0x31));
  }
}

void SplitUyvyLumaRow_AVX2(const std::uint8_t* src, std::uint8_t* y, int width) {
  for (int i = 0; i < width; i += 32) {
    _mm_prefetch(reinterpret_cast<const char*>(src + 2 * i) + 512, _MM_HINT_T0);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 2 * i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 2 * i + 32));
    const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + i), _mm256_permute4x64_epi64(packed, 0xD8));
  }
}

void SplitUyvyChromaRow_AVX2(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs) {
  const __m256i low = _mm256_set1_epi16(0x00FF);
  for (int i = 0; i < pairs; i += 32) {
    const __m256i* in = reinterpret_cast<const __m256i*>(src + 4 * i);
    // Two pack steps leave the 64-bit units in order (0, 2, 1, 3) each time;
    // undo it once at the end.
    const __m256i c0 = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_and_si256(_mm256_loadu_si256(in + 0), low),
                            _mm256_and_si256(_mm256_loadu_si256(in + 1), low)),
        0xD8);  // U0 V0 ... U15 V15
    const __m256i c1 = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_and_si256(_mm256_loadu_si256(in + 2), low),
                            _mm256_and_si256(_mm256_loadu_si256(in + 3), low)),
        0xD8);
    const __m256i uu = _mm256_packus_epi16(_mm256_and_si256(c0, low), _mm256_and_si256(c1, low));
    const __m256i vv = _mm256_packus_epi16(_mm256_srli_epi16(c0, 8), _mm256_srli_epi16(c1, 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(u + i), _mm256_permute4x64_epi64(uu, 0xD8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + i), _mm256_permute4x64_epi64(vv, 0xD8));
  }
}

}  // namespace brantel::vidora
