// The kernel tables of the deinterlace unit, one per kernel set; the one in use
// is chosen once when the library loads (brantel::ProcessKernelIsa(), so
// BRANTEL_CPU=plain selects the plain references). Entries take any row
// length.
#pragma once

#include "common/kernel_isa.h"
#include "deinterlace/deinterlace_rows.h"

namespace brantel::vidora {

struct DeinterlaceKernels {
  AverageRowFn average = AverageRow_C;
  DeinterlaceRowFn deinterlace = DeinterlaceRow_C;
};

// The table of a set: plain entries, overridden by SSE2 and then AVX2 up to
// `isa`.
const DeinterlaceKernels& DeinterlaceKernelsFor(KernelIsa isa);
// The table of this process.
const DeinterlaceKernels& Deinterlace();

// Deinterlaces one plane of `rows` field rows of rowBytes bytes with a given
// table (DeinterlaceFrame runs it with Deinterlace() on the packed plane, the
// benchmarks with each set's table); see deinterlace_frame.cc.
void DeinterlacePlane(const DeinterlaceKernels& k, std::uint8_t* dst, const std::uint8_t* f1, const std::uint8_t* f2,
                      const std::uint8_t* f3, const std::uint8_t* f4, bool topField, std::size_t rowBytes, int rows);

}  // namespace brantel::vidora
