// Helpers shared by the filter and mask tests: picture builders, a scoped
// switch of the processor features that change results, and the trace check
// run in a child process (the trace mask is read when the library loads).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "winapi/cpu.h"
#include "winapi/debug_output.h"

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

// Runs `call` in a child process whose library traces everything (Level 7)
// and compares the captured lines, with line numbers shown as N and pointers
// as P, to `want`.
inline void ExpectTrace(const std::function<void()>& call, const std::string& want) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = ::testing::TempDir() + "filters_trace_registry.ini";
  {
    std::ofstream f(path);
    f << "[HKEY_LOCAL_MACHINE\\Software\\Brantel Technologies\\TRELLISX\\Vidora]\nLevel=dword:7\n";
  }
  setenv("BRANTEL_REGISTRY", path.c_str(), 1);
  auto run = [&] {
    std::string text;
    {
      winapi::CapturedDebugOutput captured;
      call();
      text = captured.Text();
    }
    text = std::regex_replace(text, std::regex("line: [0-9]+"), "line: N");
    text = std::regex_replace(text, std::regex("= (0x[0-9a-f]+|\\(nil\\))"), "= P");
    if (text != want) {
      std::fprintf(stderr, "unexpected trace:\n%s", text.c_str());
      std::exit(1);
    }
    std::exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  unsetenv("BRANTEL_REGISTRY");
}

}  // namespace filters_test
