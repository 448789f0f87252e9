// SSE2 motion-picture rows: rounded byte averages (pavgb) and, for the luma
// of the 720-wide rows, sums of absolute values against zero (psadbw).
#include <emmintrin.h>

#include <cstring>

#include "resize/motion_rows.h"

namespace brantel::vidora {

namespace {

__m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Of two vectors of 4-byte pairs (d0 d1 d2 d3) and (e0 e1 e2 e3): the
// averages avg(d0, d1), avg(d2, d3), avg(e0, e1), avg(e2, e3).
__m128i AvgNeighbourPairs(__m128i d, __m128i e) {
  const __m128 a = _mm_castsi128_ps(d), b = _mm_castsi128_ps(e);
  const __m128i even = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m128i odd = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
  return _mm_avg_epu8(even, odd);
}

// Pixels 0-7 and 8-15 of a 32-byte group, each halved (avg of its two 8-byte
// halves): [A-part, B-part].
__m128i HalvedGroup(const std::uint8_t* p) {
  const __m128i v0 = Load(p), v1 = Load(p + 16);
  return _mm_avg_epu8(_mm_unpacklo_epi64(v0, v1), _mm_unpackhi_epi64(v0, v1));
}

__m128i FourRows(const std::uint8_t* const r[4], int x) {
  return _mm_avg_epu8(_mm_avg_epu8(HalvedGroup(r[0] + x), HalvedGroup(r[1] + x)),
                      _mm_avg_epu8(HalvedGroup(r[2] + x), HalvedGroup(r[3] + x)));
}

}  // namespace

void Motion176Row_SSE2(std::uint8_t* dst, const std::uint8_t* r0, const std::uint8_t* r1) {
  for (int x = 0; x < 8 * kMotionPairs; x += 32, dst += 16) {
    const __m128i c0 = _mm_avg_epu8(Load(r0 + x), Load(r1 + x));
    const __m128i c1 = _mm_avg_epu8(Load(r0 + x + 16), Load(r1 + x + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), AvgNeighbourPairs(c0, c1));
  }
}

void Motion352Row_SSE2(std::uint8_t* dst, const std::uint8_t* const rows[4]) {
  for (int x = 0; x < 16 * kMotionPairs; x += 64, dst += 16) {
    __m128i c[4];
    for (int g = 0; g < 4; ++g) {
      const int at = x + 16 * g;
      c[g] = _mm_avg_epu8(_mm_avg_epu8(Load(rows[0] + at), Load(rows[1] + at)),
                          _mm_avg_epu8(Load(rows[2] + at), Load(rows[3] + at)));
    }
    const __m128i s0 = AvgNeighbourPairs(c[0], c[1]);
    const __m128i s1 = AvgNeighbourPairs(c[2], c[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), AvgNeighbourPairs(s0, s1));
  }
}

void Motion720Row_SSE2(std::uint8_t* dst, const std::uint8_t* const rows[8], bool frame) {
  const __m128i lumaMask = _mm_set1_epi16(static_cast<short>(0xFF00));
  for (int p = 0; p < kMotionPairs; ++p) {
    __m128i ab = FourRows(rows, 32 * p);  // [A, B]
    if (frame) ab = _mm_avg_epu8(ab, FourRows(rows + 4, 32 * p));
    const __m128i mixed = _mm_avg_epu8(ab, _mm_srli_si128(ab, 8));              // avg(A, B)
    const __m128i chroma = _mm_avg_epu8(mixed, _mm_srli_si128(mixed, 4));       // bytes 0 and 2
    const __m128i sums = _mm_sad_epu8(_mm_and_si128(ab, lumaMask), _mm_setzero_si128());
    const std::uint32_t uv = static_cast<std::uint32_t>(_mm_cvtsi128_si32(chroma)) & 0x00FF00FFu;
    const std::uint32_t y0 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums)) >> 2;
    const std::uint32_t y1 = static_cast<std::uint32_t>(_mm_extract_epi16(sums, 4)) >> 2;
    const std::uint32_t pair = uv | y0 << 8 | y1 << 24;
    std::memcpy(dst + 4 * p, &pair, 4);
  }
}

}  // namespace brantel::vidora
