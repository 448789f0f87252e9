/*
 * Tests the trace channel. One test checks the exact text of each line form with every category
 * on, one checks which mask bit turns on which lines, one checks that long lines are cut, and one
 * checks the mask read from a per-library registry value. Each test creates a CapturedDebugOutput
 * before emitting anything, so the lines are collected for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "registry_file.h"
#include "common/trace.h"
#include "winapi/debug_output.h"

namespace {

using brantel::trace::TraceChannel;

// The unit name is written exactly as it should appear in the output, with a single backslash.
constexpr const char* kUnit = ".\\filters.cpp";

// Emits one line of every form.
void EmitEveryForm(const TraceChannel& t) {
  // Function and Entry lines are both gated by mask bit 2, as the per-bit test below shows.
  t.Function(kUnit, 10, "BrightnessFilter");
  t.Entry(kUnit, 11, "No rescaling needed");
  t.Entry(kUnit, 12);
  t.Error(kUnit, 13, "bad size");
  t.Error(kUnit, 14);
  t.ErrorHex(kUnit, 15, 0x8876017C);
  t.ErrorCode(kUnit, 16, -3);
  t.Stat(kUnit, 17, "width", -5);
  t.Stat(kUnit, 18, "size", 7u);
  t.Stat(kUnit, 19, "value", -9L);
  t.Stat(kUnit, 20, "length", 11UL);
  t.Flags(kUnit, 21, "flags", 0xABCu);
  t.Stat(kUnit, 22, "name", "cam");
  t.Stat(kUnit, 23, "flip", true);
  t.Stat(kUnit, 24, "selection", RECT{1, 2, 3, 4});
}

// Mask 7 sets bits 1, 2 and 4, so every form is written. The text is compared byte for byte, so
// the prefix indents (two spaces for TRACE and ENTRY, none for ERROR, four for STAT) and the two
// spaces after the file name are part of the format. ErrorHex prints lowercase hex without a
// prefix, while Flags prints uppercase hex.
TEST(Trace, EveryLineFormatAtFullMask) {
  winapi::CapturedDebugOutput out;
  EmitEveryForm(TraceChannel(7u));
  EXPECT_EQ(out.Text(),
            "  [TRACE] file: .\\filters.cpp  line: 10 function: BrightnessFilter\n"
            "  [ENTRY] file: .\\filters.cpp  line: 11  No rescaling needed\n"
            "  [ENTRY] file: .\\filters.cpp  line: 12\n"
            "[ERROR] file: .\\filters.cpp  line: 13  bad size\n"
            "[ERROR] file: .\\filters.cpp  line: 14\n"
            "[ERROR] file: .\\filters.cpp  line: 15  8876017c\n"
            "[ERROR] file: .\\filters.cpp  line: 16  -3\n"
            "    [STAT] file: .\\filters.cpp  line: 17  width = -5\n"
            "    [STAT] file: .\\filters.cpp  line: 18  size = 7\n"
            "    [STAT] file: .\\filters.cpp  line: 19  value = -9\n"
            "    [STAT] file: .\\filters.cpp  line: 20  length = 11\n"
            "    [STAT] file: .\\filters.cpp  line: 21  flags = ABC\n"
            "    [STAT] file: .\\filters.cpp  line: 22  name = cam\n"
            "    [STAT] file: .\\filters.cpp  line: 23  flip = true\n"
            "    [STAT] file: .\\filters.cpp  line: 24  selection = (Left: 1 - Top: 2 - Right: 3 - Bottom: 4 \n");
}

// Bit 1 enables ERROR lines, bit 2 enables TRACE and ENTRY lines, and bit 4 enables STAT lines.
// Mask 5 is bits 1 and 4 together, and mask 8 is a bit that enables nothing.
TEST(Trace, EachBitEnablesOnlyItsLines) {
  struct Case {
    unsigned mask;
    bool error, trace, stat;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
               {4, false, false, true},  {5, true, false, true},  {8, false, false, false}};
  for (const Case& c : cases) {
    winapi::CapturedDebugOutput out;
    EmitEveryForm(TraceChannel(c.mask));
    const std::string text = out.Text();
    // Adds the mask to any failure message from this pass of the loop.
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(text.find("[ERROR]") != std::string::npos, c.error);
    EXPECT_EQ(text.find("[TRACE]") != std::string::npos, c.trace);
    EXPECT_EQ(text.find("[ENTRY]") != std::string::npos, c.trace);
    EXPECT_EQ(text.find("[STAT]") != std::string::npos, c.stat);
  }
}

// The 400-character message plus its prefix is longer than the limit, and the whole captured line,
// prefix included, comes out at exactly 255 characters.
TEST(Trace, LongLinesAreCutAt255Characters) {
  winapi::CapturedDebugOutput out;
  TraceChannel(7u).Error(kUnit, 1, std::string(400, 'x').c_str());
  EXPECT_EQ(out.Text().size(), 255u);
}

// ScopedRegistryFile supplies these registry keys for this scope. A library's mask is the Level
// value under its own key, and a library with no key gets mask 0.
TEST(Trace, MaskComesFromTheLibrarysRegistryKey) {
  ScopedRegistryFile file(
      "[HKEY_LOCAL_MACHINE\\Software\\Brantel Technologies\\TRELLISX\\Vidora]\nLevel=dword:4\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Brantel Technologies\\TRELLISX\\Strata]\nLevel=string:7\n");
  EXPECT_EQ(TraceChannel("Vidora").mask(), 4u);
  EXPECT_EQ(TraceChannel("Strata").mask(), 0u);  // not a 4-byte value
  EXPECT_EQ(TraceChannel("Other").mask(), 0u);

  // Level 4 alone: values without the function entry that precedes them.
  winapi::CapturedDebugOutput out;
  TraceChannel vidora("Vidora");
  vidora.Function(kUnit, 30, "DLL_Zoom");
  vidora.Stat(kUnit, 31, "width", 720);
  EXPECT_EQ(out.Text(), "    [STAT] file: .\\filters.cpp  line: 31  width = 720\n");
}

}  // namespace
