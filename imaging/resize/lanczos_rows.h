// Row kernels of the Lanczos resampler.
//
// Horizontal: one UYVY row of `dstWidth` pixels (pairs; an odd last pixel
// is left alone) from a source row, with taps[x] the window of output pixel x
// (dstWidth + 1 entries). For the pair (x, x + 1) with luma sums YA, YB and
// sums UA, VA, UB, VB of the chroma of the pair holding each source pixel:
// U = clamp(((UA + UB) / 2) >> 16), Y0 = clamp(YA >> 16), V likewise, Y1 =
// clamp(YB >> 16); clamp maps to 0..255, / 2 truncates toward zero.
//
// Vertical: each of `bytes` output bytes is the sum over the seven taps of
// weight[k] x rows[k][i] in 32-bit integers; a negative sum gives 0, else
// min(255, sum >> 16). Unused taps have weight 0 and any valid row. SIMD
// versions take whole blocks of 16 bytes; LanczosRowKernelsFor() adds the tail.
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"
#include "resize/lanczos_taps.h"

namespace brantel::vidora {

using LanczosVerticalRowFn = void (*)(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                                      const std::int32_t weights[kLanczosTaps], int bytes);

using LanczosHorizontalRowFn = void (*)(std::uint8_t* dst, const std::uint8_t* src, const LanczosTaps* taps,
                                        int dstWidth);

void LanczosHorizontalRow_C(std::uint8_t* dst, const std::uint8_t* src, const LanczosTaps* taps, int dstWidth);
// The source row as one (U, Y, V, 0) vector of 32-bit lanes per pixel, each
// pixel with the chroma of its pair (4 x srcWidth values).
void SpreadUyvyRow(std::int32_t* spread, const std::uint8_t* src, int srcWidth);
// The horizontal row over a spread source row.
void LanczosHorizontalRow_AVX2(std::uint8_t* dst, const std::int32_t* spread, const LanczosTaps* taps, int dstWidth);

void LanczosVerticalRow_C(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                          const std::int32_t weights[kLanczosTaps], int bytes);
void LanczosVerticalRow_SSE2(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                             const std::int32_t weights[kLanczosTaps], int bytes);
void LanczosVerticalRow_AVX2(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                             const std::int32_t weights[kLanczosTaps], int bytes);

struct LanczosRowKernels {
  LanczosVerticalRowFn vertical;
  // Horizontal rows take the source width as well (see the AVX2 kernel).
  void (*horizontal)(std::uint8_t* dst, const std::uint8_t* src, const LanczosTaps* taps, int dstWidth,
                     int srcWidth);
};

const LanczosRowKernels& LanczosRowKernelsFor(KernelIsa isa);
const LanczosRowKernels& LanczosRows();

}  // namespace brantel::vidora
