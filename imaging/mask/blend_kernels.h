// Masked-view blend row kernels over `pairs` UYVY pairs (4 bytes each). For
// pair i with cell colour t[i] (bytes U, Y, V, Y):
//   keep[i] != 0  -> the pair stays;
//   otherwise     -> b = blend[i] != 0 ? the picture's pair : t[i], and the
//                    pair becomes avg(t, b) per byte, floor (t + b) >> 1 or
//                    rounded (t + b + 1) >> 1 (equal to t when not blending).
// keep[] and blend[] hold 0 or 0xFFFFFFFF. SIMD functions take whole blocks
// only (4 pairs for SSE2, 8 for AVX2); BlendKernelsFor() adds the tail once.
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::vidora {

using BlendRowFn = void (*)(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                            const std::uint32_t* blend, int pairs);

void BlendRowFloor_C(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                     const std::uint32_t* blend, int pairs);
void BlendRowRound_C(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                     const std::uint32_t* blend, int pairs);
void BlendRowFloor_SSE2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs);
void BlendRowRound_SSE2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs);
void BlendRowFloor_AVX2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs);
void BlendRowRound_AVX2(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep,
                        const std::uint32_t* blend, int pairs);

struct BlendKernels {
  BlendRowFn floor;
  BlendRowFn round;
};

const BlendKernels& BlendKernelsFor(KernelIsa isa);
const BlendKernels& Blend();

}  // namespace brantel::vidora
