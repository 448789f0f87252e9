// The trace check of the imaging tests: Vidora reads its trace mask once,
// when the library loads, so `call` runs in a child process started with a
// registry file of Level 7 (everything traced), and the captured lines, with
// line numbers shown as N and pointers as P, must equal `want`.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>

#include "winapi/debug_output.h"

namespace vidora_test {

inline void ExpectTrace(const std::function<void()>& call, const std::string& want) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // One file per test process: ctest runs tests side by side.
  const std::string path = ::testing::TempDir() + "vidora_trace_registry_" + std::to_string(getpid()) + ".ini";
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
  std::remove(path.c_str());
}

}  // namespace vidora_test
