// CStrataPostProcessor: priming, the static-picture result, luma only, and
// pictures whose size is not a multiple of the 16-byte chunk.
#include <gtest/gtest.h>
#include <winapi/cpu.h>

#include <vector>

#include "zephane/strata_post_processor.h"

namespace {

// Byte i holds i * 7 truncated to 8 bits, so values wrap (index 37 gives 259, stored as 3), and
// index 0 gives a zero byte, which exercises the input[i] > 0 branch of the expected values below.
std::vector<std::uint8_t> Ramp(std::size_t bytes) {
  std::vector<std::uint8_t> p(bytes);
  for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(i * 7);
  return p;
}

// Each shape gets a fresh processor over width * height * 2 bytes: 64x4 gives 512, a whole number
// of 16-byte chunks, while 6x3 gives 36 and 2x1 gives 4, so the tail after the last full chunk is
// checked too.
TEST(StrataPostProcessor, StaticPictureComesOutOneLess) {
  // Without SSE2 the expected output is the input unchanged, so the same assertions hold on either
  // CPU.
  const bool filters = winapi::GetCpuFeatures().sse2;
  for (const auto& [width, height] : {std::pair{64, 4}, std::pair{6, 3}, std::pair{2, 1}}) {
    Zephane::CStrataPostProcessor p(width, height);
    const auto input = Ramp(static_cast<std::size_t>(width) * height * 2);
    auto picture = input;
    EXPECT_EQ(p.Process(picture.data()), 0);
    EXPECT_EQ(picture, input);  // the first call primes the history
    // Once the history holds the same picture, every later call must lower each nonzero byte by
    // exactly one and leave zeros at zero, so repeated calls must not drift further.
    for (int call = 0; call < 3; ++call) {
      picture = input;
      EXPECT_EQ(p.Process(picture.data()), 0);
      for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ(picture[i], filters && input[i] > 0 ? input[i] - 1 : input[i]) << width << "x" << height << " " << i;
    }
  }
}

TEST(StrataPostProcessor, LumaOnlyLeavesChroma) {
  const bool filters = winapi::GetCpuFeatures().sse2;
  Zephane::CStrataPostProcessor p(10, 2);
  const auto input = Ramp(40);
  auto picture = input;
  // The first call only primes the history, and the picture is reset before the second call so
  // that both calls see the same input.
  p.ProcessLuma(picture.data());
  picture = input;
  p.ProcessLuma(picture.data());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // Only odd indices count as luma, so bytes at even indices must come back untouched even with
    // SSE2.
    const bool luma = i % 2 == 1;
    ASSERT_EQ(picture[i], filters && luma && input[i] > 0 ? input[i] - 1 : input[i]) << i;
  }
}

TEST(StrataPostProcessor, AMovingPictureIsFilteredTowardItsPast) {
  if (!winapi::GetCpuFeatures().sse2) GTEST_SKIP() << "the filter runs with SSE2 only";
  Zephane::CStrataPostProcessor p(8, 1);
  std::vector<std::uint8_t> still(16, 100);
  auto picture = still;
  p.Process(picture.data());
  std::vector<std::uint8_t> moved(16, 104);  // D = 4 * 16 = 64: old versions get weight 12
  moved[4] = moved[5] = moved[6] = moved[7] = 200;  // far away: old versions get weight 0
  picture = moved;
  // This second call filters the moved picture against the still picture kept from the first call.
  p.Process(picture.data());
  // (104 * 16 + 6 * 100 * 12) * T[88] >> 16 = 8864 * 744 >> 16 = 100
  EXPECT_EQ(picture[0], 100);
  EXPECT_EQ(picture[4], 200);  // (200 * 16) * T[16] >> 16 = 3200 * 4096 >> 16
}

// A zero width gives an empty picture, so both calls return 0 and the byte passed in keeps its
// value.
TEST(StrataPostProcessor, DegenerateSizesDoNothing) {
  Zephane::CStrataPostProcessor p(0, 10);
  std::uint8_t byte = 9;
  EXPECT_EQ(p.Process(&byte), 0);
  EXPECT_EQ(p.Process(&byte), 0);
  EXPECT_EQ(byte, 9);
}

}  // namespace
