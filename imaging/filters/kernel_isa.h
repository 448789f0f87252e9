// The imaging kernel families choose their tables by brantel::KernelIsa
// (common/kernel_isa.h): XKernelsFor(isa) for a set, a cached X() for this
// process. What stays here is a processor-dependent result, not a kernel
// choice.
#pragma once

#include "common/kernel_isa.h"

namespace brantel::vidora {

// Whether the processor-dependent results of the MMX-extension paths apply
// (sharpening of UYVY pictures, the four-at-a-time histogram, the luma
// stretch, the mosaic's averaging tree, the rounded masked-view blend).
// Read at each call so tests can switch it.
bool HasMmxExtensions();

}  // namespace brantel::vidora
