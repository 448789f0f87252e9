// Mosaic tables. Blocks are whole by construction, so there is no tail.
#include "mask/mosaic_kernels.h"

namespace brantel::vidora {

namespace {
// Each row of kernels follows the tree, mean and planar order of MosaicKernels.
const MosaicKernels kPlain{{MosaicTree4_C, MosaicTree8_C, MosaicTree16_C},
                           {MosaicMean4_C, MosaicMean8_C, MosaicMean16_C},
                           {MosaicPlanar4_C, MosaicPlanar8_C, MosaicPlanar16_C}};
const MosaicKernels kSse2{{MosaicTree4_SSE2, MosaicTree8_SSE2, MosaicTree16_SSE2},
                          {MosaicMean4_SSE2, MosaicMean8_SSE2, MosaicMean16_SSE2},
                          {MosaicPlanar4_SSE2, MosaicPlanar8_SSE2, MosaicPlanar16_SSE2}};
}  // namespace

// Every level from SSE2 up, AVX2 included, gets the SSE2 table, and lower levels get the portable
// one.
const MosaicKernels& MosaicKernelsFor(KernelIsa isa) {
  const MosaicKernels* k = &kPlain;
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  return *k;
}

// The table is resolved once on first use, and the same table serves the whole process afterwards.
const MosaicKernels& Mosaic() {
  static const MosaicKernels& chosen = MosaicKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
