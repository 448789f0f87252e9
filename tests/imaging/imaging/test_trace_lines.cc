// Trace lines of the deinterlacing entry points. The trace mask is read once
// when the library loads, so the lines are checked in a child process started
// with a registry file of Level 7.
#include <gtest/gtest.h>

#include "brantel/imaging/deinterlace.h"
#include "vidora_trace_check.h"

namespace brantel::imaging {
namespace {

TEST(DeinterlaceTraceDeathTest, EntryArgumentsAndTheFailureCode) {
  vidora_test::ExpectTrace(
      [] {
        Bitmap a(PIX_FMT_YUV422, 8, 2), b(PIX_FMT_YUV422, 8, 3);
        Bitmap* result = nullptr;
        Deinterlace(a, b, result);
      },
      "  [TRACE] file: .\\imaging\\deinterlace.cpp  line: N function: brantel::imaging::Deinterlace\n"
      "    [STAT] file: .\\imaging\\deinterlace.cpp  line: N  a = P\n"
      "    [STAT] file: .\\imaging\\deinterlace.cpp  line: N  b = P\n"
      "    [STAT] file: .\\imaging\\deinterlace.cpp  line: N  result = P\n"
      "[ERROR] file: .\\imaging\\deinterlace.cpp  line: N         2\n");
}

}  // namespace
}  // namespace brantel::imaging
