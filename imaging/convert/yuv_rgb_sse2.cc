// SSE2 YUV to RGB row kernels in 16-bit lanes; whole blocks only.
// 453u and 359v leave the 16-bit range, so they are formed as the high half of
// (u << 8) * k, which is exactly (k * u) >> 8; the other terms fit.
#include <emmintrin.h>

#include "convert/yuv_rgb_rows.h"

namespace brantel::vidora {

namespace {

// B, G, R (16-bit) of 8 pixels from 4 UYVY pairs; y receives the lumas.
struct Rgb16 {
  __m128i b, g, r, y;
};

inline Rgb16 UyvyToRgb16(__m128i px) {
  const __m128i c = _mm_sub_epi16(_mm_and_si128(px, _mm_set1_epi16(0x00FF)), _mm_set1_epi16(128));  // u0 v0 u1 v1 ..
  const __m128i y = _mm_srli_epi16(px, 8);
  // Each chroma value once per pixel of its pair.
  const __m128i u = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xA0), 0xA0);  // u0 u0 u1 u1 ..
  const __m128i v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xF5), 0xF5);  // v0 v0 v1 v1 ..
  const __m128i one = _mm_set1_epi16(1);
  const __m128i bOff = _mm_mulhi_epi16(_mm_slli_epi16(u, 8), _mm_set1_epi16(453));
  const __m128i rOff = _mm_mulhi_epi16(_mm_slli_epi16(v, 8), _mm_set1_epi16(359));
  const __m128i gOff = _mm_add_epi16(_mm_srai_epi16(_mm_sub_epi16(one, _mm_mullo_epi16(u, _mm_set1_epi16(88))), 8),
                                     _mm_srai_epi16(_mm_sub_epi16(one, _mm_mullo_epi16(v, _mm_set1_epi16(183))), 8));
  return {_mm_add_epi16(y, bOff), _mm_add_epi16(y, gOff), _mm_add_epi16(y, rOff), y};
}

// Stream: non-temporal stores when the destination is 16-byte aligned (the
// caller fences after the picture); the bytes are the same either way.
template <bool Stream>
void UyvyToRgb32Rows(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  for (int i = 0; i < pairs; i += 4, src += 16, dst += 32) {
    const Rgb16 p = UyvyToRgb16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    const __m128i br = _mm_packus_epi16(p.b, p.r);  // B0..B7 R0..R7
    const __m128i gy = _mm_packus_epi16(p.g, p.y);  // G0..G7 Y0..Y7
    const __m128i bg = _mm_unpacklo_epi8(br, gy);
    const __m128i ry = _mm_unpackhi_epi8(br, gy);
    if (Stream) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi16(bg, ry));
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_unpackhi_epi16(bg, ry));
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi16(bg, ry));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_unpackhi_epi16(bg, ry));
    }
  }
}

// 16 planar pixels by the 6-bit rule as four registers of B, G, R, 0 (pixels
// 0-3, 4-7, 8-11, 12-15).
// Named members rather than an array, so that the compiler keeps them in
// registers.
struct Bgr0x16 {
  __m128i p0, p4, p8, p12;
};

inline Bgr0x16 I420ToBgr0(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi16(128);
  const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
  const __m128i u8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u));
  const __m128i v8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v));
  const __m128i uw = _mm_sub_epi16(_mm_unpacklo_epi8(u8, zero), bias);
  const __m128i vw = _mm_sub_epi16(_mm_unpacklo_epi8(v8, zero), bias);
  // (64Y + t) >> 6 = Y + (t >> 6): each chroma term is shifted once per
  // sample, then given to both pixels of its pair.
  const __m128i bOff = _mm_srai_epi16(_mm_mullo_epi16(uw, _mm_set1_epi16(113)), 6);
  const __m128i gSum = _mm_add_epi16(_mm_mullo_epi16(uw, _mm_set1_epi16(22)), _mm_mullo_epi16(vw, _mm_set1_epi16(46)));
  const __m128i gOff = _mm_srai_epi16(_mm_sub_epi16(zero, gSum), 6);
  const __m128i rOff = _mm_srai_epi16(_mm_mullo_epi16(vw, _mm_set1_epi16(89)), 6);
  __m128i out[3][2];
  for (int h = 0; h < 2; ++h) {
    const __m128i yw = h == 0 ? _mm_unpacklo_epi8(y8, zero) : _mm_unpackhi_epi8(y8, zero);
    auto both = [h](__m128i off) { return h == 0 ? _mm_unpacklo_epi16(off, off) : _mm_unpackhi_epi16(off, off); };
    out[0][h] = _mm_add_epi16(yw, both(bOff));
    out[1][h] = _mm_add_epi16(yw, both(gOff));
    out[2][h] = _mm_add_epi16(yw, both(rOff));
  }
  const __m128i b = _mm_packus_epi16(out[0][0], out[0][1]);
  const __m128i g = _mm_packus_epi16(out[1][0], out[1][1]);
  const __m128i r = _mm_packus_epi16(out[2][0], out[2][1]);
  const __m128i bgLo = _mm_unpacklo_epi8(b, g), bgHi = _mm_unpackhi_epi8(b, g);
  const __m128i r0Lo = _mm_unpacklo_epi8(r, zero), r0Hi = _mm_unpackhi_epi8(r, zero);
  return {_mm_unpacklo_epi16(bgLo, r0Lo), _mm_unpackhi_epi16(bgLo, r0Lo), _mm_unpacklo_epi16(bgHi, r0Hi),
          _mm_unpackhi_epi16(bgHi, r0Hi)};
}

}  // namespace

void UyvyToRgb32Row_SSE2(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  UyvyToRgb32Rows<false>(src, dst, pairs);
}

void UyvyToRgb32RowStream_SSE2(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  if (reinterpret_cast<std::uintptr_t>(dst) % 16 == 0) UyvyToRgb32Rows<true>(src, dst, pairs);
  else UyvyToRgb32Rows<false>(src, dst, pairs);
}

void I420ToRgb32Row_SSE2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width) {
  for (int i = 0; i < width; i += 16, dst += 64) {
    const Bgr0x16 p = I420ToBgr0(y + i, u + i / 2, v + i / 2);
    __m128i* o = reinterpret_cast<__m128i*>(dst);
    _mm_storeu_si128(o + 0, p.p0);
    _mm_storeu_si128(o + 1, p.p4);
    _mm_storeu_si128(o + 2, p.p8);
    _mm_storeu_si128(o + 3, p.p12);
  }
}

// Each register of four B, G, R, 0 pixels is narrowed to 12 bytes in two
// steps: within each 64-bit half, the second pixel moves down one byte onto
// the first one's zero byte (6 bytes per half); then the upper half moves
// down next to the lower one. The four 12-byte runs are joined into three
// full registers by byte shifts.
void I420ToRgb24Row_SSE2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width) {
  const __m128i first = _mm_set1_epi64x(0x0000000000FFFFFF);
  const __m128i second = _mm_set1_epi64x(0x0000FFFFFF000000);
  for (int i = 0; i < width; i += 16, dst += 48) {
    const Bgr0x16 p = I420ToBgr0(y + i, u + i / 2, v + i / 2);
    auto narrow = [&](__m128i px) {
      const __m128i halves = _mm_or_si128(_mm_and_si128(px, first), _mm_and_si128(_mm_srli_epi64(px, 8), second));
      return _mm_or_si128(_mm_move_epi64(halves), _mm_slli_si128(_mm_srli_si128(halves, 8), 6));
    };
    const __m128i c0 = narrow(p.p0), c4 = narrow(p.p4), c8 = narrow(p.p8), c12 = narrow(p.p12);
    __m128i* o = reinterpret_cast<__m128i*>(dst);
    _mm_storeu_si128(o + 0, _mm_or_si128(c0, _mm_slli_si128(c4, 12)));
    _mm_storeu_si128(o + 1, _mm_or_si128(_mm_srli_si128(c4, 4), _mm_slli_si128(c8, 8)));
    _mm_storeu_si128(o + 2, _mm_or_si128(_mm_srli_si128(c8, 8), _mm_slli_si128(c12, 4)));
  }
}

}  // namespace brantel::vidora
