// AVX2 YUV to RGB row kernels: the SSE2 arithmetic on 256-bit registers.
// Unpack and pack work per 128-bit lane; the pixels are arranged across the
// lanes before the arithmetic (one permute of the loaded bytes, or loads that
// fill both lanes) so that the last interleaves leave them in pixel order, and
// every RGB32 block goes out as full 32-byte stores: half-width stores measured
// about 8% slower on a 1920 x 1080 picture, whose output is written to memory.
#include <immintrin.h>

#include "convert/yuv_rgb_rows.h"

namespace brantel::vidora {

namespace {

template <bool Stream>
inline void Store32(std::uint8_t* dst, __m256i v) {
  if (Stream) _mm256_stream_si256(reinterpret_cast<__m256i*>(dst), v);
  else _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
}

// The chroma of a pair sits in the low byte of its two 16-bit lanes (U in the
// even lane, V in the odd one), so each multiply works on both at once: with
// c8 = 256c (c = C - 128), mulhi(c8, k) = (k * c) >> 8 gives the B offset in
// the even lanes and the R offset in the odd ones. The two G terms come from
// one multiply as well, of x = 256c - 2 (saturated, so c = -128 gives -32768):
// mulhi(x, -88) = (-88c + 176/256) >> 8, which equals (1 - 88c) >> 8 because
// -88c is even, and mulhi(x, -183) = (-183c + 366/256) >> 8, which equals
// (1 - 183c) >> 8 since 366/256 lies in [1, 2); at c = -128 the saturated x
// gives 44 and 91, the exact values. Byte shuffles hand the pair's offsets to
// both of its pixels; the sums are clamped to bytes by unsigned saturation
// while they are packed, and byte and word interleaves put B, G, R and the
// luma in pixel order. The loaded quarters are reordered first (pairs 0-1,
// 4-5 | 2-3, 6-7), so that the interleaves give pixels 0-7 and 8-15 as whole
// registers.
template <bool Stream>
void UyvyToRgb32Rows(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  const __m256i flip = _mm256_set1_epi16(-32768);
  const __m256i kBR = _mm256_set1_epi32(359 << 16 | 453);  // even lanes B from U, odd R from V
  const __m256i kG = _mm256_set1_epi32(static_cast<int>(0xFF49FFA8u));  // -183 << 16 | -88
  const __m256i two = _mm256_set1_epi16(2);
  const __m256i evenToBoth = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13,  //
                                              0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
  const __m256i oddToBoth = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,  //
                                             2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
  const __m256i swapLanes = _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,  //
                                             2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
  for (int i = 0; i < pairs; i += 8, src += 32, dst += 64) {
    const __m256i px = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)),
                                                0xD8);  // pairs 0-1, 4-5 | 2-3, 6-7
    // The source asked for 16 blocks ahead: the hardware prefetcher alone
    // keeps less of it in flight beside the twice larger output stream
    // (measured 2-4% faster at both sizes).
    _mm_prefetch(reinterpret_cast<const char*>(src) + 512, _MM_HINT_T0);
    // (C - 128) << 8 per lane: the low byte moved up, its top bit flipped.
    const __m256i c8 = _mm256_xor_si256(_mm256_slli_epi16(px, 8), flip);
    const __m256i br = _mm256_mulhi_epi16(c8, kBR);  // (453u) >> 8 | (359v) >> 8
    const __m256i g2 = _mm256_mulhi_epi16(_mm256_subs_epi16(c8, two), kG);  // both G terms
    const __m256i y = _mm256_srli_epi16(px, 8);
    const __m256i b = _mm256_add_epi16(y, _mm256_shuffle_epi8(br, evenToBoth));
    const __m256i r = _mm256_add_epi16(y, _mm256_shuffle_epi8(br, oddToBoth));
    const __m256i g = _mm256_add_epi16(_mm256_add_epi16(y, g2), _mm256_shuffle_epi8(g2, swapLanes));
    const __m256i bR = _mm256_packus_epi16(b, r);  // pixels 0-3, 8-11 | 4-7, 12-15: B R
    const __m256i gY = _mm256_packus_epi16(g, y);  // the same pixels: G Y
    const __m256i bg = _mm256_unpacklo_epi8(bR, gY);
    const __m256i ry = _mm256_unpackhi_epi8(bR, gY);
    Store32<Stream>(dst, _mm256_unpacklo_epi16(bg, ry));       // pixels 0-3 | 4-7
    Store32<Stream>(dst + 32, _mm256_unpackhi_epi16(bg, ry));  // pixels 8-11 | 12-15
  }
}

// Each block of 32 pixels is arranged as two halves of 8-pixel groups,
// pixels 0-3, 8-11 | 4-7, 12-15 and 16-19, 24-27 | 20-23, 28-31: the luma
// and chroma bytes are loaded into both lanes and each lane picks its own
// (zero-extended to words) with one byte shuffle, so no step crosses a lane
// and the final interleaves give pixels 0-7, 8-15, 16-23 and 24-31 as whole
// registers. Since 64Y is a multiple of 64, (64Y + t) >> 6 = Y + (t >> 6): the
// terms 113u, -(22u + 46v) and 89v (each exact in 16 bits) are shifted once
// per chroma sample, handed to both pixels of the sample by a word
// interleave, and added to the plain luma. The sums are clamped to bytes by
// unsigned saturation while they are packed.
// Named members rather than an array, so that the compiler keeps them in
// registers.
struct Bgr0x32 {
  __m256i p0, p8, p16, p24;  // B, G, R, 0 of pixels 0-3 | 4-7, 8-11 | 12-15, 16-19 | 20-23, 24-27 | 28-31
};

inline Bgr0x32 I420ToBgr0(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v) {
  constexpr char Z = -128;  // a shuffle index that gives a zero byte
  // Luma of pixels 0-3, 8-11 | 4-7, 12-15 of 16 loaded bytes, as words.
  const __m256i lumaWords = _mm256_setr_epi8(0, Z, 1, Z, 2, Z, 3, Z, 8, Z, 9, Z, 10, Z, 11, Z,  //
                                             4, Z, 5, Z, 6, Z, 7, Z, 12, Z, 13, Z, 14, Z, 15, Z);
  // Chroma samples 0, 1, 4, 5, 8, 9, 12, 13 | 2, 3, 6, 7, 10, 11, 14, 15, as
  // words: once doubled, samples 0, 1, 4, 5 serve pixels 0-3, 8-11, samples
  // 8, 9, 12, 13 pixels 16-19, 24-27, and likewise in the other lane.
  const __m256i chromaWords = _mm256_setr_epi8(0, Z, 1, Z, 4, Z, 5, Z, 8, Z, 9, Z, 12, Z, 13, Z,  //
                                               2, Z, 3, Z, 6, Z, 7, Z, 10, Z, 11, Z, 14, Z, 15, Z);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i bias = _mm256_set1_epi16(128);
  auto both = [](const std::uint8_t* p) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  };
  const __m256i cu = _mm256_sub_epi16(_mm256_shuffle_epi8(both(u), chromaWords), bias);
  const __m256i cv = _mm256_sub_epi16(_mm256_shuffle_epi8(both(v), chromaWords), bias);
  const __m256i bOff = _mm256_srai_epi16(_mm256_mullo_epi16(cu, _mm256_set1_epi16(113)), 6);
  const __m256i gSum = _mm256_add_epi16(_mm256_mullo_epi16(cu, _mm256_set1_epi16(-22)),
                                        _mm256_mullo_epi16(cv, _mm256_set1_epi16(-46)));
  const __m256i gOff = _mm256_srai_epi16(gSum, 6);
  const __m256i rOff = _mm256_srai_epi16(_mm256_mullo_epi16(cv, _mm256_set1_epi16(89)), 6);
  const __m256i y0 = _mm256_shuffle_epi8(both(y), lumaWords);       // pixels 0-3, 8-11 | 4-7, 12-15
  const __m256i y1 = _mm256_shuffle_epi8(both(y + 16), lumaWords);  // pixels 16-19, 24-27 | 20-23, 28-31
  // Each offset for both pixels of its chroma sample, added and packed:
  // bytes of pixels 0-3, 8-11, 16-19, 24-27 | 4-7, 12-15, 20-23, 28-31.
  auto plus = [&](__m256i off) {
    return _mm256_packus_epi16(_mm256_add_epi16(y0, _mm256_unpacklo_epi16(off, off)),
                               _mm256_add_epi16(y1, _mm256_unpackhi_epi16(off, off)));
  };
  const __m256i b = plus(bOff), g = plus(gOff), r = plus(rOff);
  const __m256i bgLo = _mm256_unpacklo_epi8(b, g), bgHi = _mm256_unpackhi_epi8(b, g);
  const __m256i r0Lo = _mm256_unpacklo_epi8(r, zero), r0Hi = _mm256_unpackhi_epi8(r, zero);
  return {_mm256_unpacklo_epi16(bgLo, r0Lo), _mm256_unpackhi_epi16(bgLo, r0Lo), _mm256_unpacklo_epi16(bgHi, r0Hi),
          _mm256_unpackhi_epi16(bgHi, r0Hi)};
}

}  // namespace

void UyvyToRgb32Row_AVX2(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  UyvyToRgb32Rows<false>(src, dst, pairs);
}

void UyvyToRgb32RowStream_AVX2(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  if (reinterpret_cast<std::uintptr_t>(dst) % 32 == 0) UyvyToRgb32Rows<true>(src, dst, pairs);
  else UyvyToRgb32Rows<false>(src, dst, pairs);
}

void I420ToRgb32Row_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width) {
  for (int i = 0; i < width; i += 32, dst += 128) {
    const Bgr0x32 p = I420ToBgr0(y + i, u + i / 2, v + i / 2);
    __m256i* out = reinterpret_cast<__m256i*>(dst);
    _mm256_storeu_si256(out + 0, p.p0);
    _mm256_storeu_si256(out + 1, p.p8);
    _mm256_storeu_si256(out + 2, p.p16);
    _mm256_storeu_si256(out + 3, p.p24);
  }
}

// Each register of eight B, G, R, 0 pixels is narrowed to 24 bytes: a byte
// shuffle drops the zero bytes within each lane (12 bytes per lane, four zero
// bytes above), a 32-bit permute brings the upper lane's 12 bytes down next
// to the lower one's. The four runs go out as 32-byte stores 24 bytes apart,
// each overwriting the 8 spare bytes of the one before; the last run is
// stored as exactly 24 bytes, so nothing is written past the block.
void I420ToRgb24Row_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width) {
  const __m256i drop4th = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                           0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  for (int i = 0; i < width; i += 32, dst += 96) {
    const Bgr0x32 p = I420ToBgr0(y + i, u + i / 2, v + i / 2);
    auto narrow = [&](__m256i px) { return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(px, drop4th), join); };
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), narrow(p.p0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 24), narrow(p.p8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 48), narrow(p.p16));
    const __m256i last = narrow(p.p24);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 72), _mm256_castsi256_si128(last));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 88), _mm256_extracti128_si256(last, 1));
  }
}

}  // namespace brantel::vidora
