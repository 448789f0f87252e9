// Trace lines of the deinterlacing entry points. The trace mask is read once
// when the library loads, so the lines are checked in a child process started
// with a registry file of Level 7.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "brantel/imaging/deinterlace.h"
#include "winapi/debug_output.h"

namespace brantel::imaging {
namespace {

TEST(DeinterlaceTraceDeathTest, EntryArgumentsAndTheFailureCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = ::testing::TempDir() + "objects_trace_registry.ini";
  {
    std::ofstream f(path);
    f << "[HKEY_LOCAL_MACHINE\\Software\\Brantel Technologies\\TRELLISX\\Vidora]\nLevel=dword:7\n";
  }
  setenv("BRANTEL_REGISTRY", path.c_str(), 1);
  auto run = [] {
    winapi::CapturedDebugOutput captured;
    Bitmap a(PIX_FMT_YUV422, 8, 2), b(PIX_FMT_YUV422, 8, 3);
    Bitmap* result = nullptr;
    Deinterlace(a, b, result);
    std::string text = std::regex_replace(captured.Text(), std::regex("line: [0-9]+"), "line: N");
    text = std::regex_replace(text, std::regex("= 0x[0-9a-f]+"), "= P");
    text = std::regex_replace(text, std::regex("= \\(nil\\)"), "= P");
    const std::string want =
        "  [TRACE] file: .\\imaging\\deinterlace.cpp  line: N function: brantel::imaging::Deinterlace\n"
        "    [STAT] file: .\\imaging\\deinterlace.cpp  line: N  a = P\n"
        "    [STAT] file: .\\imaging\\deinterlace.cpp  line: N  b = P\n"
        "    [STAT] file: .\\imaging\\deinterlace.cpp  line: N  result = P\n"
        "[ERROR] file: .\\imaging\\deinterlace.cpp  line: N         2\n";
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

}  // namespace
}  // namespace brantel::imaging
