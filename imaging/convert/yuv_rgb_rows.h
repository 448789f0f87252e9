// Row kernels from YUV to RGB in fixed point, one version per instruction set.
// The plain versions take any length; the SIMD versions whole blocks only
// (block sizes below), the rest of the row going to the plain version.
//
// 8-bit rule (UYVY, per pixel pair, u = U - 128, v = V - 128, >> arithmetic):
//   B = Y + (453u >> 8)   G = Y + ((1 - 88u) >> 8) + ((1 - 183v) >> 8)
//   R = Y + (359v >> 8)   each clamped to 0..255
// 6-bit rule (planar, a signed 16-bit sum shifted right by 6):
//   B = (64Y + 113u) >> 6   G = (64Y - 22u - 46v) >> 6   R = (64Y + 89v) >> 6
// The planar rows to RGB24 write the first three bytes of each RGB32 pixel.
#pragma once

#include <cstdint>

namespace brantel::vidora {

// UYVY to B, G, R, Y per pixel (8 bytes per pair).
using UyvyToRgb32RowFn = void (*)(const std::uint8_t* src, std::uint8_t* dst, int pairs);
// UYVY to B, G, R per pixel (6 bytes per pair).
using UyvyToRgb24RowFn = void (*)(const std::uint8_t* src, std::uint8_t* dst, int pairs);
// Planar to B, G, R, 0 per pixel; u[i / 2], v[i / 2] serve pixel i.
using I420ToRgb32RowFn = void (*)(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                                  std::uint8_t* dst, int width);
// Planar to B, G, R per pixel (3 bytes); u[i / 2], v[i / 2] serve pixel i.
using I420ToRgb24RowFn = void (*)(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                                  std::uint8_t* dst, int width);

void UyvyToRgb32Row_C(const std::uint8_t* src, std::uint8_t* dst, int pairs);
void UyvyToRgb24Row_C(const std::uint8_t* src, std::uint8_t* dst, int pairs);
void I420ToRgb32Row_C(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                      int width);
void I420ToRgb24Row_C(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                      int width);

constexpr int kUyvyToRgb32Block_SSE2 = 4;   // pairs
constexpr int kI420ToRgb32Block_SSE2 = 16;  // pixels
void UyvyToRgb32Row_SSE2(const std::uint8_t* src, std::uint8_t* dst, int pairs);
// The same bytes written with non-temporal stores where dst is 16-byte
// aligned (the caller issues the store fence).
void UyvyToRgb32RowStream_SSE2(const std::uint8_t* src, std::uint8_t* dst, int pairs);
void I420ToRgb32Row_SSE2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width);
constexpr int kI420ToRgb24Block_SSE2 = 16;  // pixels
void I420ToRgb24Row_SSE2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width);

constexpr int kUyvyToRgb24Block_SSSE3 = 4;  // pairs
void UyvyToRgb24Row_SSSE3(const std::uint8_t* src, std::uint8_t* dst, int pairs);

constexpr int kUyvyToRgb32Block_AVX2 = 8;   // pairs
constexpr int kI420ToRgb32Block_AVX2 = 32;  // pixels
void UyvyToRgb32Row_AVX2(const std::uint8_t* src, std::uint8_t* dst, int pairs);
// Non-temporal stores where dst is 32-byte aligned.
void UyvyToRgb32RowStream_AVX2(const std::uint8_t* src, std::uint8_t* dst, int pairs);
void I420ToRgb32Row_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width);
constexpr int kI420ToRgb24Block_AVX2 = 32;  // pixels
void I420ToRgb24Row_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                         int width);

}  // namespace brantel::vidora
