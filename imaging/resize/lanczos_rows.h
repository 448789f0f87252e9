// Row kernels of the Lanczos resampler.
//
// Vertical: each of `bytes` output bytes is the sum over the seven taps of
// weight[k] x rows[k][i] in 32-bit integers; a negative sum gives 0, else
// min(255, sum >> 16). Unused taps have weight 0 and any valid row. SIMD
// versions take whole blocks of 16 bytes; LanczosRowsFor() adds the tail.
#pragma once

#include <cstdint>

#include "filters/kernel_isa.h"
#include "resize/lanczos_taps.h"

namespace brantel::vidora {

using LanczosVerticalRowFn = void (*)(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                                      const std::int32_t weights[kLanczosTaps], int bytes);

void LanczosVerticalRow_C(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                          const std::int32_t weights[kLanczosTaps], int bytes);
void LanczosVerticalRow_SSE2(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                             const std::int32_t weights[kLanczosTaps], int bytes);
void LanczosVerticalRow_AVX2(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                             const std::int32_t weights[kLanczosTaps], int bytes);

struct LanczosRowKernels {
  LanczosVerticalRowFn vertical;
};

const LanczosRowKernels& LanczosRowsFor(KernelIsa isa);
const LanczosRowKernels& LanczosRows();

}  // namespace brantel::vidora
