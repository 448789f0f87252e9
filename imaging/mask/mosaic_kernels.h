// Privacy mosaic block kernels: one d x d block (d = 4, 8 or 16) at topLeft,
// rows `stride` bytes apart, is replaced by one value.
//   UYVY blocks (d rows of d/2 pairs): every pair becomes one pair value whose
//   four bytes are the means of the U, Y0, V and Y1 bytes of the block, formed
//     - Tree: by rounded byte averages avg(a, b) = (a + b + 1) >> 1
//       (d = 4: avg(avg(r0, r1), avg(r2, r3)) over the 8-byte rows;
//        d = 8: each row's two 8-byte halves averaged, then the same tree
//        over the 8 rows; d = 16: each row's four 8-byte quarters averaged
//        as avg(avg(q0, q1), avg(q2, q3)), the 16 results summed per byte and
//        shifted right by 4); then each byte averaged with the byte 4
//        positions away (the other pair);
//     - Mean: the floor of the exact mean of the d*d/2 samples.
//   Y-plane blocks: every sample becomes floor(sum / (d*d)).
// Index 0, 1, 2 of a table are d = 4, 8, 16.
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::vidora {

using MosaicBlockFn = void (*)(std::uint8_t* topLeft, long stride);

void MosaicTree4_C(std::uint8_t* p, long stride);
void MosaicTree8_C(std::uint8_t* p, long stride);
void MosaicTree16_C(std::uint8_t* p, long stride);
void MosaicMean4_C(std::uint8_t* p, long stride);
void MosaicMean8_C(std::uint8_t* p, long stride);
void MosaicMean16_C(std::uint8_t* p, long stride);
void MosaicPlanar4_C(std::uint8_t* p, long stride);
void MosaicPlanar8_C(std::uint8_t* p, long stride);
void MosaicPlanar16_C(std::uint8_t* p, long stride);

void MosaicTree4_SSE2(std::uint8_t* p, long stride);
void MosaicTree8_SSE2(std::uint8_t* p, long stride);
void MosaicTree16_SSE2(std::uint8_t* p, long stride);
void MosaicMean4_SSE2(std::uint8_t* p, long stride);
void MosaicMean8_SSE2(std::uint8_t* p, long stride);
void MosaicMean16_SSE2(std::uint8_t* p, long stride);
void MosaicPlanar4_SSE2(std::uint8_t* p, long stride);
void MosaicPlanar8_SSE2(std::uint8_t* p, long stride);
void MosaicPlanar16_SSE2(std::uint8_t* p, long stride);

struct MosaicKernels {
  MosaicBlockFn tree[3];
  MosaicBlockFn mean[3];
  MosaicBlockFn planar[3];
};

// The SSE2 kernels serve the AVX2 choice too: a block is at most 32 bytes wide.
const MosaicKernels& MosaicKernelsFor(KernelIsa isa);
const MosaicKernels& Mosaic();

}  // namespace brantel::vidora
