// The instruction sets above plain of the filter, mask, text and resize
// kernels that this processor runs, for the comparison tests (whatever
// BRANTEL_CPU says: every set the hardware has is compared).
#pragma once

#include <vector>

#include "filters/kernel_isa.h"

namespace brantel::vidora {

inline std::vector<KernelIsa> SimdIsas() {
  std::vector<KernelIsa> isas;
  for (KernelIsa isa : kAllKernelIsas)
    if (isa != KernelIsa::kPlain && KernelIsaSupported(isa)) isas.push_back(isa);
  return isas;
}

}  // namespace brantel::vidora
