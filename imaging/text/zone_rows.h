// Row kernels of the zone compositors: one zone row (16-bit entries, 0 =
// transparent) laid over n target pixels. SIMD versions take whole blocks
// only (8 entries for SSE2, 16 for AVX2); ZoneRowKernelsFor() adds the tail.
//   Uyvy:  a non-zero entry replaces the 16-bit pixel.
//   Luma:  a non-zero entry writes 255 when it is white (0xFF80), else 0.
#pragma once

#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::vidora {

using ZoneRowUyvyFn = void (*)(std::uint16_t* dst, const std::uint16_t* zone, int n);
using ZoneRowLumaFn = void (*)(std::uint8_t* dst, const std::uint16_t* zone, int n);

void ZoneRowUyvy_C(std::uint16_t* dst, const std::uint16_t* zone, int n);
void ZoneRowLuma_C(std::uint8_t* dst, const std::uint16_t* zone, int n);
void ZoneRowUyvy_SSE2(std::uint16_t* dst, const std::uint16_t* zone, int n);
void ZoneRowLuma_SSE2(std::uint8_t* dst, const std::uint16_t* zone, int n);
void ZoneRowUyvy_AVX2(std::uint16_t* dst, const std::uint16_t* zone, int n);
void ZoneRowLuma_AVX2(std::uint8_t* dst, const std::uint16_t* zone, int n);

struct ZoneRowKernels {
  ZoneRowUyvyFn uyvy;
  ZoneRowLumaFn luma;
};

const ZoneRowKernels& ZoneRowKernelsFor(KernelIsa isa);
// The table chosen for this process (BRANTEL_CPU=plain gives the references).
const ZoneRowKernels& ZoneRows();

}  // namespace brantel::vidora
