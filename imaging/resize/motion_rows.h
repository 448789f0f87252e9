// Row kernels of the motion-picture reduction: each writes one output row of
// 88 UYVY pixels (44 pairs, 176 bytes) from rows of the source. avg is the
// rounded byte average (a + b + 1) >> 1.
//   176: from 2 rows of 88 pairs of 4-pixel groups.
//   352: from 4 rows, 8-pixel groups.
//   720: from 4 rows (a field) or 8 rows (a frame), 16-pixel groups.
// SIMD versions write the same 44 pairs.
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::vidora {

inline constexpr int kMotionPairs = 44;

using Motion176RowFn = void (*)(std::uint8_t* dst, const std::uint8_t* r0, const std::uint8_t* r1);
using Motion352RowFn = void (*)(std::uint8_t* dst, const std::uint8_t* const rows[4]);
using Motion720RowFn = void (*)(std::uint8_t* dst, const std::uint8_t* const rows[8], bool frame);

void Motion176Row_C(std::uint8_t* dst, const std::uint8_t* r0, const std::uint8_t* r1);
void Motion352Row_C(std::uint8_t* dst, const std::uint8_t* const rows[4]);
void Motion720Row_C(std::uint8_t* dst, const std::uint8_t* const rows[8], bool frame);
void Motion176Row_SSE2(std::uint8_t* dst, const std::uint8_t* r0, const std::uint8_t* r1);
void Motion352Row_SSE2(std::uint8_t* dst, const std::uint8_t* const rows[4]);
void Motion720Row_SSE2(std::uint8_t* dst, const std::uint8_t* const rows[8], bool frame);

struct MotionRowKernels {
  Motion176RowFn row176;
  Motion352RowFn row352;
  Motion720RowFn row720;
};

const MotionRowKernels& MotionRowKernelsFor(KernelIsa isa);
const MotionRowKernels& MotionRows();

}  // namespace brantel::vidora
