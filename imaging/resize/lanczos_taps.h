// The window of one output position of the Lanczos resampler: up to seven
// source samples from `first` with their weights (1/65536 units). Unused
// weights are 0.
#pragma once

#include <cstdint>

namespace brantel::vidora {

inline constexpr int kLanczosTaps = 7;

struct LanczosTaps {
  int first = 0;
  int count = 0;
  std::int32_t weights[kLanczosTaps] = {};
};

// For output position `out` with factor (dstSize - 1) / (srcSize - 1): the
// position o = out / factor, the window round(o - 3) .. round(o + 3) (ties to
// even) limited to the source, and the table entries t - 1024 (s - first)
// with t = round((o - first + 4) 1024).
LanczosTaps LanczosTapsFor(int out, float factor, int srcSize);

}  // namespace brantel::vidora
