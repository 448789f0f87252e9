// Contrast row kernels. F is the contrast factor 0..512 (256 = unity).
//   UYVY rows (ContrastWordsRow): each 16-bit word w = 256*Y + C (C the chroma
//     byte beside Y) gives Y' = clamp(128 + floor((w - 32768) * F / 65536));
//     the chroma byte enters the product in its low bits and is kept.
//   Y rows (ContrastBytesRow): Y' = clamp(128 + floor((Y - 128) * 256 * F / 65536)).
//   Y rows with brightness first (BrightContrastBytesRow): Y is first moved by
//     brightness (-255..255) with saturation, then the contrast rule applies.
// This is a signed 16-bit multiply-high in every lane. n is the byte count
// (even for word rows). SIMD functions take whole blocks only (16 bytes for
// SSE2, 32 for AVX2); ContrastKernelsFor() adds the tail once.
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::vidora {

using ContrastRowFn = void (*)(std::uint8_t* row, int n, int factor);
using BrightContrastRowFn = void (*)(std::uint8_t* row, int n, int brightness, int factor);

void ContrastWordsRow_C(std::uint8_t* row, int n, int factor);
void ContrastBytesRow_C(std::uint8_t* row, int n, int factor);
void BrightContrastBytesRow_C(std::uint8_t* row, int n, int brightness, int factor);
void ContrastWordsRow_SSE2(std::uint8_t* row, int n, int factor);
void ContrastBytesRow_SSE2(std::uint8_t* row, int n, int factor);
void BrightContrastBytesRow_SSE2(std::uint8_t* row, int n, int brightness, int factor);
void ContrastWordsRow_AVX2(std::uint8_t* row, int n, int factor);
void ContrastBytesRow_AVX2(std::uint8_t* row, int n, int factor);
void BrightContrastBytesRow_AVX2(std::uint8_t* row, int n, int brightness, int factor);

struct ContrastKernels {
  ContrastRowFn words;
  ContrastRowFn bytes;
  BrightContrastRowFn brightBytes;
};

const ContrastKernels& ContrastKernelsFor(KernelIsa isa);
const ContrastKernels& Contrast();

}  // namespace brantel::vidora
