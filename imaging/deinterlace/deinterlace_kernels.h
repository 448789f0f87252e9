// The kernel table of the deinterlace unit, chosen once when the library loads
// from winapi::GetCpuFeatures() (BRANTEL_CPU=plain selects the plain
// references). Entries take any row length.
#pragma once

#include "deinterlace/deinterlace_rows.h"
#include "winapi/cpu.h"

namespace brantel::vidora {

struct DeinterlaceKernels {
  AverageRowFn average = AverageRow_C;
  DeinterlaceRowFn deinterlace = DeinterlaceRow_C;
};

DeinterlaceKernels SelectDeinterlaceKernels(const winapi::CpuFeatures& cpu);
const DeinterlaceKernels& DeinterlaceKernelTable();
// Replaces the table in use (tests); returns the previous one.
DeinterlaceKernels SetDeinterlaceKernelsForTesting(const DeinterlaceKernels& kernels);

}  // namespace brantel::vidora
