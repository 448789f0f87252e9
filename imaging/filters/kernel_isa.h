// A processor-dependent result of the imaging units, apart from the choice of
// kernels (which every family makes by brantel::KernelIsa, see
// common/kernel_isa.h).
#pragma once

namespace brantel::vidora {

// Whether the processor-dependent results of the MMX-extension paths apply
// (sharpening of UYVY pictures, the four-at-a-time histogram, the luma
// stretch, the mosaic's averaging tree, the rounded masked-view blend).
// Read at each call so tests can switch it.
bool HasMmxExtensions();

}  // namespace brantel::vidora
