// Argument parsing of the tool: what each parser accepts and what it leaves
// alone when it refuses.
#include "arguments.h"

#include <gtest/gtest.h>

namespace brantel::tool {
namespace {

// The match is case-sensitive and must end exactly at the text's end, and an empty suffix matches
// any text.
TEST(EndsWith, MatchesOnlyTheWholeTail) {
  EXPECT_TRUE(EndsWith("clip.y4m", ".y4m"));
  EXPECT_TRUE(EndsWith(".y4m", ".y4m"));
  EXPECT_TRUE(EndsWith("x", ""));
  EXPECT_FALSE(EndsWith("y4m", ".y4m"));
  EXPECT_FALSE(EndsWith("clip.Y4M", ".y4m"));
  EXPECT_FALSE(EndsWith("clip.y4m.png", ".y4m"));
}

// The range is -255..255 inclusive. A leading sign, a leading space and leading zeros are
// accepted; trailing characters and overflowing texts are refused, including 4294967297, which
// would become 1 if truncated to 32 bits.
TEST(ParseInt, AcceptsWholeNumbersInRange) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"5", true, 5},           {"-255", true, -255},     {"+7", true, 7},        {" 12", true, 12},
      {"0007", true, 7},        {"256", false, 0},        {"-256", false, 0},     {"", false, 0},
      {"12 ", false, 0},        {"1x", false, 0},         {"x1", false, 0},       {"1.5", false, 0},
      {"99999999999999999999", false, 0},                 {"-99999999999999999999", false, 0},
      {"4294967297", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Presetting 1234 shows that a refusal, including a null text, leaves the output untouched.
    int v = 1234;
    EXPECT_EQ(ParseInt(c.text, -255, 255, &v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 1234);
  }
  int v = 1234;
  EXPECT_FALSE(ParseInt(nullptr, 0, 1, &v));
  EXPECT_EQ(v, 1234);
}

// Both sides are checked against 2..8192, and only a lowercase x separates them. A space is
// accepted after the x but not before it or at the end.
TEST(ParseSize, AcceptsTwoSidesInRange) {
  const struct {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {
      {"720x576", true, 720, 576}, {"2x2", true, 2, 2},    {"8192x8192", true, 8192, 8192},
      {"720x 576", true, 720, 576}, {"1x576", false, 0, 0}, {"720x8193", false, 0, 0},
      {"720", false, 0, 0},        {"720x", false, 0, 0},   {"x576", false, 0, 0},
      {"720X576", false, 0, 0},    {"720x576x", false, 0, 0}, {"720 x576", false, 0, 0},
      {"720x576 ", false, 0, 0},   {"", false, 0, 0},       {"99999999999x576", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both outputs must stay -1 on every refusal, even "1x576", whose height alone would be valid.
    int w = -1, h = -1;
    EXPECT_EQ(ParseSize(c.text, 2, 8192, &w, &h), c.ok);
    EXPECT_EQ(w, c.ok ? c.w : -1);
    EXPECT_EQ(h, c.ok ? c.h : -1);
  }
}

}  // namespace
}  // namespace brantel::tool
