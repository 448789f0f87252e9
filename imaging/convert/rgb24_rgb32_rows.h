// Row kernels from RGB24 (B, G, R per pixel) to RGB32 (B, G, R, 0 per pixel),
// one version per instruction set. The fourth byte is 0, as the planar and
// the high-quality YUV to RGB32 conversions write it (the 8-bit UYVY one
// carries the luma there, which an RGB24 source does not have). The plain
// version takes any length; the SIMD versions whole blocks only (block sizes
// below), and the kernel table hands the rest of the row on.
#pragma once

#include <cstdint>

namespace brantel::vidora {

// dst[4i..4i+3] = src[3i], src[3i+1], src[3i+2], 0 for i < width.
using Rgb24ToRgb32RowFn = void (*)(const std::uint8_t* src, std::uint8_t* dst, int width);

void Rgb24ToRgb32Row_C(const std::uint8_t* src, std::uint8_t* dst, int width);

constexpr int kRgb24ToRgb32Block_SSE2 = 16;  // pixels
void Rgb24ToRgb32Row_SSE2(const std::uint8_t* src, std::uint8_t* dst, int width);

constexpr int kRgb24ToRgb32Block_AVX2 = 32;  // pixels
void Rgb24ToRgb32Row_AVX2(const std::uint8_t* src, std::uint8_t* dst, int width);

}  // namespace brantel::vidora
