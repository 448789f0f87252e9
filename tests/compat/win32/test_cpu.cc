/*
 * Tests CPU feature handling. MaskCpuFeatures caps a full feature set at a named level, and each
 * level keeps every level below it. In every case sse follows mmxExt. DetectCpuFeatures on the
 * host must report MMX, SSE2 and the MMX extensions.
 */
#include <gtest/gtest.h>

#include "winapi/cpu.h"

namespace {

// "plain" leaves only MMX, while "avx2" and "native" keep every feature of the full set.
TEST(Cpu, MaskWordsCapTheFeatureLevel) {
  winapi::CpuFeatures all;
  all.mmx = all.mmxExt = all.sse = all.sse2 = all.ssse3 = all.sse41 = all.avx2 = true;
  struct Case {
    const char* mask;
    bool mmxExt, sse2, ssse3, sse41, avx2;
  } cases[] = {
      {"plain", false, false, false, false, false}, {"sse2", true, true, false, false, false},
      {"ssse3", true, true, true, false, false},    {"sse41", true, true, true, true, false},
      {"avx2", true, true, true, true, true},       {"native", true, true, true, true, true},
  };
  for (const Case& c : cases) {
    winapi::CpuFeatures f = winapi::MaskCpuFeatures(all, c.mask);
    SCOPED_TRACE(c.mask);
    EXPECT_TRUE(f.mmx);  // MMX is never masked
    EXPECT_EQ(f.mmxExt, c.mmxExt);
    EXPECT_EQ(f.sse, c.mmxExt);
    EXPECT_EQ(f.sse2, c.sse2);
    EXPECT_EQ(f.ssse3, c.ssse3);
    EXPECT_EQ(f.sse41, c.sse41);
    EXPECT_EQ(f.avx2, c.avx2);
  }
}

TEST(Cpu, EveryX86_64HasSse2) {
  winapi::CpuFeatures f = winapi::DetectCpuFeatures();
  EXPECT_TRUE(f.mmx);
  EXPECT_TRUE(f.sse2);
  EXPECT_TRUE(f.mmxExt);
}

}  // namespace
