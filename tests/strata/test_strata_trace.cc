// Trace lines of the Strata library. The mask is read when the library
// loads, so each case runs this program again as a child with its own
// registry file and the debugger output going to a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "zephane/strata_decoder.h"

namespace {

// The child's part: a decoder is made and given a frame for another width.
TEST(StrataTraceChild, EmitLines) {
  if (!std::getenv("STRATA_TRACE_CHILD")) GTEST_SKIP() << "run by StrataTrace as a child process";
  Zephane::CStrataDecoder decoder(360, 288, false);
  unsigned char frame[64] = {6, 0, 0x08, 0};
  int size = 0;
  EXPECT_EQ(decoder.Decode(frame, sizeof frame, nullptr, size, 0), -21);
}

std::string RunChild(int level) {
  const std::string base = "/tmp/strata_trace_" + std::to_string(getpid()) + "_" + std::to_string(level);
  {
    std::ofstream registry(base + ".ini");
    registry << "[HKEY_LOCAL_MACHINE\\Software\\Brantel Technologies\\TRELLISX\\Strata]\nLevel=dword:" << level
             << "\n";
  }
  std::remove((base + ".log").c_str());
  const std::string command = "STRATA_TRACE_CHILD=1 BRANTEL_REGISTRY=" + base + ".ini BRANTEL_DEBUG_OUTPUT=file:" +
                              base + ".log /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_filter=StrataTraceChild.EmitLines >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream log(base + ".log");
  std::stringstream text;
  text << log.rdbuf();
  std::remove((base + ".ini").c_str());
  std::remove((base + ".log").c_str());
  return text.str();
}

TEST(StrataTrace, LinesFollowTheMask) {
  const std::string all = RunChild(7);
  const char* expected[] = {
      R"(  \[ENTRY\] file: \.\\strata_decoder\.cpp  line: \d+  CStrataDecoder constructor\n)",
      R"(    \[STAT\] file: \.\\strata_decoder\.cpp  line: \d+  ImageWidth = 360\n)",
      R"(    \[STAT\] file: \.\\strata_decoder\.cpp  line: \d+  Ntsc = false\n)",
      R"(  \[ENTRY\] file: \.\\strata_decoder\.cpp  line: \d+  CStrataDecoder::Decode\n)",
      R"(    \[STAT\] file: \.\\strata_decoder\.cpp  line: \d+  DeltaFrameSize = 64\n)",
      R"(    \[STAT\] file: \.\\strata_decoder\.cpp  line: \d+  WaveletImage = \(nil\)\n)",
      R"(\[ERROR\] file: \.\\strata_decoder\.cpp  line: \d+  8\n)",
  };
  for (const char* e : expected) EXPECT_TRUE(std::regex_search(all, std::regex(e))) << e << "\nin:\n" << all;

  const std::string stats = RunChild(4);
  EXPECT_NE(stats.find("[STAT]"), std::string::npos) << stats;
  EXPECT_EQ(stats.find("[ENTRY]"), std::string::npos) << stats;
  EXPECT_EQ(stats.find("[ERROR]"), std::string::npos) << stats;

  EXPECT_EQ(RunChild(0), "");
}

}  // namespace
