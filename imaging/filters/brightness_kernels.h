// Brightness row kernels: saturating byte addition or subtraction of a
// two-byte pattern repeated over a row (UYVY rows: {0, b} touches only luma;
// Y rows: {b, b}). n is the byte count; rows start on an even byte so the
// pattern stays in phase.
//
// The _C functions are the reference. The SIMD functions take only whole
// blocks (n a multiple of 16 for SSE2, 32 for AVX2); BrightnessKernelsFor()
// wraps them so the tail goes through the reference once.
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::vidora {

using BrightnessRowFn = void (*)(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd);

void AddSaturateRow_C(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd);
void SubSaturateRow_C(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd);
void AddSaturateRow_SSE2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd);
void SubSaturateRow_SSE2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd);
void AddSaturateRow_AVX2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd);
void SubSaturateRow_AVX2(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd);

struct BrightnessKernels {
  BrightnessRowFn add;
  BrightnessRowFn sub;
};

// Rows of any even length, for one instruction set.
const BrightnessKernels& BrightnessKernelsFor(KernelIsa isa);
// The table chosen at start-up.
const BrightnessKernels& Brightness();

}  // namespace brantel::vidora
