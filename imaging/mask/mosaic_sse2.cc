/*
 * SSE2 mosaic block kernels, each producing the same bytes as the plain kernel of the same name.
 * _mm_avg_epu8 rounds halves up like the plain Avg, and the tree kernels pair rows and byte
 * columns in the same order. Mean sums 16-bit words per byte position mod 8 and folds them to the
 * 4 pair positions. Planar sums bytes with _mm_sad_epu8. FillPairs broadcasts the finished pair
 * over the block only after every read is done.
 */
#include <emmintrin.h>

#include <cstring>

#include "mask/mosaic_kernels.h"

namespace brantel::vidora {

namespace {

inline __m128i Load8(const std::uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Load16(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Avg(__m128i a, __m128i b) { return _mm_avg_epu8(a, b); }

// Fills d rows of 2*d bytes with the pair in the low 4 bytes of v.
void FillPairs(std::uint8_t* p, long stride, int d, __m128i v) {
  // Shuffle control 0 copies the low 32 bits, the pair, into all four 32-bit lanes.
  const __m128i pairs = _mm_shuffle_epi32(v, 0);
  for (int r = 0; r < d; ++r) {
    std::uint8_t* row = p + r * stride;
    if (d == 4) {
      // For d = 4 a row is 8 bytes, two pairs.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(row), pairs);
    } else {
      // d = 8 takes one 16-byte store per row, d = 16 takes two.
      for (int k = 0; k < 2 * d; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), pairs);
    }
  }
}

// Each of the low 4 bytes averaged with the byte 4 positions away.
inline __m128i OtherPair(__m128i a) { return Avg(a, _mm_srli_si128(a, 4)); }

// Per-position sums of 16-bit words folded to the 4 pair positions (low 4 words).
inline __m128i FoldPairs(__m128i sum8words) { return _mm_add_epi16(sum8words, _mm_srli_si128(sum8words, 8)); }

void Mean(std::uint8_t* p, long stride, int d, int shift) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sum = zero;  // 8 words: the positions k mod 8
  for (int r = 0; r < d; ++r) {
    const std::uint8_t* row = p + r * stride;
    if (d == 4) {
      // A 4-pixel row is 8 bytes, one word per byte position.
      sum = _mm_add_epi16(sum, _mm_unpacklo_epi8(Load8(row), zero));
    } else {
      for (int k = 0; k < 2 * d; k += 16) {
        __m128i v = Load16(row + k);
        // Bytes k and k + 8 share a position mod 8, so the two unpacked halves add word by word.
        sum = _mm_add_epi16(sum, _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)));
      }
    }
  }
  // After the fold a word holds at most d * d / 2 x 255, which is 32640 for d = 16, so no word
  // wraps. The shifted words are at most 255, so the pack keeps them unchanged.
  __m128i pair = _mm_srli_epi16(FoldPairs(sum), shift);
  FillPairs(p, stride, d, _mm_packus_epi16(pair, zero));
}

void Planar(std::uint8_t* p, long stride, int d, int shift) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sum = zero;
  for (int r = 0; r < d; ++r) {
    const std::uint8_t* row = p + r * stride;
    __m128i v;
    if (d == 4) {
      int bytes;
      std::memcpy(&bytes, row, 4);
      // _mm_cvtsi32_si128 zeroes the other 12 bytes, so the SAD counts only these 4.
      v = _mm_cvtsi32_si128(bytes);
    } else {
      // Load8 zeroes the upper 8 bytes, so for d = 8 the high SAD half adds 0.
      v = d == 8 ? Load8(row) : Load16(row);
    }
    // SAD against zero leaves the byte sum of each 8-byte half in its 64-bit lane.
    sum = _mm_add_epi64(sum, _mm_sad_epu8(v, zero));
  }
  // Adds the high half's sum onto the low one. At most 256 x 255 fits in the low 32 bits.
  sum = _mm_add_epi64(sum, _mm_srli_si128(sum, 8));
  const int value = _mm_cvtsi128_si32(sum) >> shift;
  for (int r = 0; r < d; ++r) std::memset(p + r * stride, value, d);
}

}  // namespace

void MosaicTree4_SSE2(std::uint8_t* p, long stride) {
  // Averages 4 rows of 8 bytes in the same order as the plain Tree(v, 4).
  __m128i a = Avg(Avg(Load8(p), Load8(p + stride)), Avg(Load8(p + 2 * stride), Load8(p + 3 * stride)));
  FillPairs(p, stride, 4, OtherPair(a));
}

void MosaicTree8_SSE2(std::uint8_t* p, long stride) {
  __m128i h[8];
  for (int r = 0; r < 8; ++r) {
    __m128i v = Load16(p + r * stride);
    // The low 8 bytes hold byte k averaged with byte k + 8, as in the plain 8-pixel tree.
    h[r] = Avg(v, _mm_srli_si128(v, 8));
  }
  __m128i a = Avg(Avg(Avg(h[0], h[1]), Avg(h[2], h[3])), Avg(Avg(h[4], h[5]), Avg(h[6], h[7])));
  FillPairs(p, stride, 8, OtherPair(a));
}

void MosaicTree16_SSE2(std::uint8_t* p, long stride) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sum = zero;
  for (int r = 0; r < 16; ++r) {
    const std::uint8_t* row = p + r * stride;
    __m128i q01 = Load16(row), q23 = Load16(row + 16);
    __m128i h = Avg(Avg(q01, _mm_srli_si128(q01, 8)), Avg(q23, _mm_srli_si128(q23, 8)));
    // Only the low 8 averages are summed. Sixteen rows reach at most 4080 per word, and >> 4
    // floors the mean like the plain kernel.
    sum = _mm_add_epi16(sum, _mm_unpacklo_epi8(h, zero));
  }
  __m128i a = _mm_packus_epi16(_mm_srli_epi16(sum, 4), zero);
  FillPairs(p, stride, 16, OtherPair(a));
}

void MosaicMean4_SSE2(std::uint8_t* p, long stride) { Mean(p, stride, 4, 3); }
void MosaicMean8_SSE2(std::uint8_t* p, long stride) { Mean(p, stride, 8, 5); }
void MosaicMean16_SSE2(std::uint8_t* p, long stride) { Mean(p, stride, 16, 7); }
void MosaicPlanar4_SSE2(std::uint8_t* p, long stride) { Planar(p, stride, 4, 4); }
void MosaicPlanar8_SSE2(std::uint8_t* p, long stride) { Planar(p, stride, 8, 6); }
void MosaicPlanar16_SSE2(std::uint8_t* p, long stride) { Planar(p, stride, 16, 8); }

}  // namespace brantel::vidora
