// Instruction sets the filter and mask kernels come in, and the choice made
// once per process: the best set the processor offers after the BRANTEL_CPU
// mask (winapi::GetCpuFeatures()), so BRANTEL_CPU=plain selects the plain
// C++ kernels everywhere.
#pragma once

namespace brantel::vidora {

enum class KernelIsa { kPlain, kSse2, kAvx2 };

// The set chosen for this process (read once, at first use).
KernelIsa ChosenKernelIsa();

// Whether this processor can run kernels of the set, whatever the mask says
// (the comparison tests run every set the hardware has).
bool KernelIsaSupported(KernelIsa isa);

const char* KernelIsaName(KernelIsa isa);

// Every set in ascending order, for loops in tests and benchmarks.
inline constexpr KernelIsa kAllKernelIsas[] = {KernelIsa::kPlain, KernelIsa::kSse2, KernelIsa::kAvx2};

// Whether the processor-dependent results of the MMX-extension paths apply
// (sharpening of UYVY pictures, the four-at-a-time histogram, the luma
// stretch, the mosaic's averaging tree, the rounded masked-view blend).
// Read at each call so tests can switch it.
bool HasMmxExtensions();

}  // namespace brantel::vidora
