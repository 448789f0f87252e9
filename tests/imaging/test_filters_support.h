// Helpers shared by the filter and mask tests: picture builders, a scoped
// switch of the processor features that change results, and the trace check
// run in a child process (the trace mask is read when the library loads).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vidora_trace_check.h"
#include "winapi/cpu.h"

namespace filters_test {

using Bytes = std::vector<std::uint8_t>;

// Sets the MMX-extension flag for the life of the object (the per-call
// processor-dependent paths); SIMD tables chosen at start-up are unaffected.
class ScopedMmxExt {
 public:
  explicit ScopedMmxExt(bool on) {
    winapi::CpuFeatures f = winapi::GetCpuFeatures();
    f.mmxExt = on;
    f.sse = on;
    saved_ = winapi::SetCpuFeaturesForTesting(f);
  }
  ~ScopedMmxExt() { winapi::SetCpuFeaturesForTesting(saved_); }

 private:
  winapi::CpuFeatures saved_;
};

// A UYVY picture with every pair U, Y, V, Y.
inline Bytes FlatUyvy(int width, int height, std::uint8_t y, std::uint8_t u = 128, std::uint8_t v = 128) {
  Bytes p(2L * width * height);
  for (std::size_t i = 0; i + 3 < p.size(); i += 4) {
    p[i] = u;
    p[i + 1] = y;
    p[i + 2] = v;
    p[i + 3] = y;
  }
  return p;
}

inline std::uint8_t LumaAt(const Bytes& p, int width, int x, int y) { return p[2L * (y * width + x) + 1]; }

using vidora_test::ExpectTrace;

}  // namespace filters_test
