// Luma histograms (equalisation, counting on both processor paths, matching),
// the distribution bars and the automatic luma stretch.
#include <gtest/gtest.h>

#include "test_filters_support.h"
#include "vidora/filters.h"

namespace {

using filters_test::Bytes;
using filters_test::FlatUyvy;
using filters_test::LumaAt;
using filters_test::ScopedMmxExt;

void SetLuma(Bytes& p, int width, int x, int y, std::uint8_t v) { p[2L * (y * width + x) + 1] = v; }

TEST(LumaHistogramFilter, SingleLevelWindowMapsTo255) {
  // 32 x 32: the window leaves out 2 columns and 2 rows at each side; its
  // 784 pixels are a count whose single-precision reciprocal rounds down.
  const int w = 32, h = 32;
  Bytes p = FlatUyvy(w, h, 100);
  SetLuma(p, w, 0, 0, 50);      // outside the window, below the level
  SetLuma(p, w, 31, 31, 150);   // outside the window, above it
  SetLuma(p, w, 1, 16, 99);
  LumaHistogramFilter(p.data(), w, h);
  EXPECT_EQ(LumaAt(p, w, 10, 10), 255);
  EXPECT_EQ(LumaAt(p, w, 0, 0), 0);
  EXPECT_EQ(LumaAt(p, w, 1, 16), 0);
  EXPECT_EQ(LumaAt(p, w, 31, 31), 255);
  EXPECT_EQ(p[0], 128);  // chroma untouched
}

TEST(LumaHistogramFilter, TwoLevelsSpreadToHalfAndFull) {
  const int w = 16, h = 16;  // window 14 x 14 = 196 pixels, clip count 9
  Bytes p = FlatUyvy(w, h, 200);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) SetLuma(p, w, x, y, 40);
  LumaHistogramFilter(p.data(), w, h);
  EXPECT_EQ(LumaAt(p, w, 3, 5), 127);  // 98 * 255 / 196
  EXPECT_EQ(LumaAt(p, w, 12, 5), 255);
}

TEST(BuildLumaHistogramFilter, CountsFourAtATimeWithMmxExtensions) {
  const int w = 3, h = 3;  // 9 pixels
  Bytes p = FlatUyvy(4, 3, 7);
  SetLuma(p, w, 2, 2, 9);  // the ninth pixel
  unsigned int histogram[256];
  {
    ScopedMmxExt ext(false);
    BuildLumaHistogramFilter(p.data(), w, h, histogram);
    EXPECT_EQ(histogram[7], 8u);
    EXPECT_EQ(histogram[9], 1u);
  }
  {
    ScopedMmxExt ext(true);
    BuildLumaHistogramFilter(p.data(), w, h, histogram);
    EXPECT_EQ(histogram[7], 8u);
    EXPECT_EQ(histogram[9], 0u);  // the last 9 % 4 pixels stay uncounted
  }
}

TEST(ForceLumaHistogramFilter, MatchesTheTargetWithSmallSteps) {
  // 2 x 2 pixels 0, 0, 255, 255 matched to two pixels at 0 and two at 1.
  Bytes p = FlatUyvy(2, 2, 0);
  SetLuma(p, 2, 0, 1, 255);
  SetLuma(p, 2, 1, 1, 255);
  unsigned int target[256] = {};
  target[0] = 2;
  target[1] = 2;
  ForceLumaHistogramFilter(p.data(), 2, 2, target);
  EXPECT_EQ(LumaAt(p, 2, 0, 0), 0);
  EXPECT_EQ(LumaAt(p, 2, 1, 1), 1);

  // A picture matched to its own histogram: a level can rise by at most 2
  // over the previous level's result, so a lone level 100 becomes 2.
  Bytes q = FlatUyvy(4, 4, 100);
  unsigned int own[256] = {};
  own[100] = 16;
  ForceLumaHistogramFilter(q.data(), 4, 4, own);
  EXPECT_EQ(LumaAt(q, 4, 2, 2), 2);
}

TEST(ForceLumaHistogramFilter, ShortTargetStaysInsideTheLevels) {
  Bytes p = FlatUyvy(8, 2, 30);
  unsigned int empty[256] = {};
  ForceLumaHistogramFilter(p.data(), 8, 2, empty);
  // No target level covers the picture: the search ends at 255, cut to
  // the previous result plus 2.
  EXPECT_EQ(LumaAt(p, 8, 0, 0), 2);
}

TEST(DistroVisualizers, BarsScaledToTheHeight) {
  // Luma: rows 0-3 hold 0..15 by column, rows 4-7 level 3 (68 pixels):
  // halved 3 times to 8, the other levels (4 pixels) vanish.
  const int w = 16, h = 8;
  Bytes p = FlatUyvy(w, h, 3, 60, 70);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < w; ++x) SetLuma(p, w, x, y, static_cast<std::uint8_t>(x));
  Bytes expected = p;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* pair = expected.data() + 2 * (y * w) + 4;  // the pair of columns 2 and 3
    pair[0] = 0;
    pair[1] = 255;
    pair[2] = 0;
    pair[3] = 255;
  }
  LumaDistroVisualizer(p.data(), w, h);
  EXPECT_EQ(p, expected);

  // U: 32 pairs at U 5, halved 3 times to 4 rows hanging from the top at
  // pixel 5; V 200 lies beyond the width and draws nothing.
  Bytes u = FlatUyvy(w, 4, 90, 5, 200);
  Bytes uExpected = u;
  for (int y = 0; y < 4; ++y) uExpected[2 * (y * w + 5)] = uExpected[2 * (y * w + 5) + 1] = 0;
  Bytes v = u;
  ChromaUDistroVisualizer(u.data(), w, 4);
  EXPECT_EQ(u, uExpected);
  ChromaVDistroVisualizer(v.data(), w, 4);
  EXPECT_EQ(v, FlatUyvy(w, 4, 90, 5, 200));
}

TEST(DynamicExtFilter, StretchesTheWindowRange) {
  // 48 x 20: the window is rows 8..11, columns 20..35.
  const int w = 48, h = 20;
  auto make = [&] {
    Bytes p = FlatUyvy(w, h, 100);
    SetLuma(p, w, 20, 8, 50);
    SetLuma(p, w, 35, 11, 150);
    SetLuma(p, w, 0, 0, 10);  // outside the window, below its minimum
    return p;
  };
  ScopedMmxExt ext(true);
  struct Case {
    int value;
    std::uint8_t at50, at100, at150, at10;
  } cases[] = {{100, 0, 127, 254, 0}, {50, 25, 113, 201, 25}, {400, 0, 127, 254, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes p = make();
    DynamicExtFilter(p.data(), w, h, c.value);
    EXPECT_EQ(LumaAt(p, w, 20, 8), c.at50);
    EXPECT_EQ(LumaAt(p, w, 5, 5), c.at100);
    EXPECT_EQ(LumaAt(p, w, 35, 11), c.at150);
    EXPECT_EQ(LumaAt(p, w, 0, 0), c.at10);
  }
}

TEST(DynamicExtFilter, LeavesThePictureWhenNothingToStretch) {
  const int w = 48, h = 20;
  Bytes flat = FlatUyvy(w, h, 100);
  Bytes full = flat;
  full[2 * (9 * w + 25) + 1] = 0;
  full[2 * (10 * w + 25) + 1] = 255;
  Bytes ranged = flat;
  ranged[2 * (9 * w + 25) + 1] = 20;
  struct Case {
    const char* name;
    Bytes picture;
    int width, height, value;
    bool mmxExt;
  } cases[] = {{"flat", flat, w, h, 100, true},        {"full range", full, w, h, 100, true},
               {"no value", ranged, w, h, 0, true},    {"plain processor", ranged, w, h, 100, false},
               {"empty window", ranged, 30, 10, 100, true}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedMmxExt ext(c.mmxExt);
    Bytes p = c.picture;
    DynamicExtFilter(p.data(), c.width, c.height, c.value);
    EXPECT_EQ(p, c.picture);
  }
}

}  // namespace
