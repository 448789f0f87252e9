// Sharpening row kernels. One output row is computed from the source rows
// above, current and below, for the pixels [x0, x1):
//   avg(a, b) = (a + b + 1) >> 1 on bytes;
//   direct   = avg(avg(left, right), avg(below, above));
//   diagonal = avg(avg(above-left, above-right), avg(below-left, below-right));
//   c = (w * center) >> 16, n = (((diag * diagonal) >> 16) + ((dir * direct) >> 16) + 1) >> 1
//   on unsigned 16-bit words, and Y' = clamp(c - n, 0, 255).
// UYVY rows: the neighbours are one pixel (2 bytes) away, averages cover the
//   chroma bytes too, a word is 256 * Y + C, and the chroma byte is copied;
//   needs 1 <= x0 and x1 <= width - 1.
// Y rows: the neighbours are two pixels away and a word is 256 * Y;
//   needs 2 <= x0 and x1 <= width - 2.
// SIMD functions take whole blocks only (UYVY 8 / 16 pixels, Y rows 16 / 32
// pixels for SSE2 / AVX2); SharpenKernelsFor() adds the tail once, as one
// more block overlapping the last whole one, so `out` must not overlap the
// source rows.
//
// The plane kernels compute a run of rows at once, so that the horizontal
// average avg(left, right) of each source row is formed once and serves the
// three output rows it feeds (the row above as a diagonal, its own row as a
// direct neighbour, the row below as a diagonal).
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::vidora {

struct SharpenWeights {
  int center;    // 256 + trunc(2048 * v / 100)
  int diagonal;  // trunc(14336 * v / 1000)
  int direct;    // trunc(26624 * v / 1000)
};

SharpenWeights SharpenWeightsFor(int value);  // value 1..100

using SharpenRowFn = void (*)(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                              std::uint8_t* out, int x0, int x1, const SharpenWeights& w);

void SharpenRowUYVY_C(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                      std::uint8_t* out, int x0, int x1, const SharpenWeights& w);
void SharpenRowPlanar_C(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                        std::uint8_t* out, int x0, int x1, const SharpenWeights& w);
void SharpenRowUYVY_SSE2(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                         std::uint8_t* out, int x0, int x1, const SharpenWeights& w);
void SharpenRowPlanar_SSE2(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                           std::uint8_t* out, int x0, int x1, const SharpenWeights& w);
void SharpenRowUYVY_AVX2(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                         std::uint8_t* out, int x0, int x1, const SharpenWeights& w);
void SharpenRowPlanar_AVX2(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below,
                           std::uint8_t* out, int x0, int x1, const SharpenWeights& w);

// Rows [rowBegin, rowEnd) of dst, pixels [x0, x1), each computed from the
// rows above, at and below it in src; rows are `stride` bytes apart in both
// planes, and dst must not overlap src. Needs 1 <= rowBegin and rowEnd below
// the source's last row. The SIMD plane kernels take any span of at least one
// block (their last or first block may overlap the others).
using SharpenPlaneFn = void (*)(const std::uint8_t* src, std::uint8_t* dst, long stride, int rowBegin, int rowEnd,
                                int x0, int x1, const SharpenWeights& w);

void SharpenPlaneUYVY_AVX2(const std::uint8_t* src, std::uint8_t* dst, long stride, int rowBegin, int rowEnd,
                           int x0, int x1, const SharpenWeights& w);
void SharpenPlanePlanar_AVX2(const std::uint8_t* src, std::uint8_t* dst, long stride, int rowBegin, int rowEnd,
                             int x0, int x1, const SharpenWeights& w);

struct SharpenKernels {
  SharpenRowFn uyvy;
  SharpenRowFn planar;
  // The same results as the row kernels, row after row.
  SharpenPlaneFn uyvyPlane;
  SharpenPlaneFn planarPlane;
};

const SharpenKernels& SharpenKernelsFor(KernelIsa isa);
const SharpenKernels& Sharpen();

}  // namespace brantel::vidora
