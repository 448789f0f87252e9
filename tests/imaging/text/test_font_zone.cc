// The glyph table and the text zone: cells of "A", advancing and cutting,
// scales, colours and the flipped renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vidora/font.h"

namespace {

// The "A" of the font, cells 1-7 of each row.
const char* const kA[9] = {"0002220", "0021112", "0212221", "0212221", "0211111",
                           "0212221", "0212021", "0212021", "0020002"};

std::uint16_t CellValue(char cell, bool inverted) {
  if (cell == '0') return kZoneTransparent;
  const bool stroke = cell == '1';
  return stroke != inverted ? kZoneWhite : kZoneBlack;
}

// Zone entry (row, column) after setting up a zone of the given width.
class ZoneTest : public ::testing::Test {
 protected:
  std::uint16_t* Render(const char* text, int width, int inverted = 0, int hs = 1, int vs = 1, bool flipped = false) {
    SetupTextZone(nullptr, width, 288, vs);
    width_ = width;
    zone_ = flipped ? RenderTextZoneFlipped(text, inverted, hs, vs) : RenderTextZone(text, inverted, hs, vs);
    return zone_;
  }
  std::uint16_t At(int row, int col) const { return zone_[row * width_ + col]; }
  int NonZeroColumnsFrom(int first) const {
    int count = 0;
    for (int r = 0; r < 9; ++r)
      for (int c = first; c < width_; ++c) count += At(r, c) != 0;
    return count;
  }
  std::uint16_t* zone_ = nullptr;
  int width_ = 0;
};

TEST_F(ZoneTest, FontIsAvailableWithGlyphsForPrintableCodesOnly) {
  TextZone* tz = GetTextZone();
  ASSERT_NE(tz, nullptr);
  ASSERT_NE(tz->glyphs, nullptr);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(tz->glyphs[code].present, code >= 33 && code <= 126) << code;
  // Every glyph draws something, and strokes always have an outline beside them.
  for (int code = 33; code <= 126; ++code) {
    const Glyph& g = tz->glyphs[code];
    int strokes = 0, outlines = 0;
    for (int cell : g.cells) strokes += cell == 1, outlines += cell == 2;
    EXPECT_GT(strokes, 0) << char(code);
    EXPECT_GT(outlines, strokes / 2) << char(code);
  }
}

TEST_F(ZoneTest, LetterACellsInBothColourings) {
  for (int inverted : {0, 1}) {
    SCOPED_TRACE(inverted);
    ASSERT_NE(Render("A", 64, inverted), nullptr);
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 7; ++c) EXPECT_EQ(At(r, c), CellValue(kA[r][c], inverted)) << r << "," << c;
    // The eighth column of the font data is never drawn.
    EXPECT_EQ(NonZeroColumnsFrom(7), 0);
  }
}

TEST_F(ZoneTest, FlippedRendererReversesGlyphRows) {
  ASSERT_NE(Render("A", 64, 0, 1, 1, true), nullptr);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 7; ++c) EXPECT_EQ(At(r, c), CellValue(kA[8 - r][c], false)) << r << "," << c;
}

TEST_F(ZoneTest, CharactersWithoutGlyphAdvanceAndDrawNothing) {
  const std::string text = std::string(" \x1f\x7f\xC4") + "A";
  ASSERT_NE(Render(text.c_str(), 64), nullptr);
  EXPECT_EQ(NonZeroColumnsFrom(0), NonZeroColumnsFrom(28));
  EXPECT_EQ(At(1, 28 + 3), kZoneWhite);  // "A" at x = 4 x 7
}

TEST_F(ZoneTest, ZoneWidth20HoldsTwoCharacters) {
  ASSERT_NE(Render("AAAA", 20), nullptr);
  EXPECT_EQ(At(1, 3), kZoneWhite);
  EXPECT_EQ(At(1, 7 + 3), kZoneWhite);
  EXPECT_EQ(NonZeroColumnsFrom(14), 0);
}

TEST_F(ZoneTest, Scale2x3MakesBlocksAndNeeds27Rows) {
  ASSERT_NE(Render("A", 40, 0, 2, 3), nullptr);
  EXPECT_GE(GetTextZone()->capacity, 40 * 27);
  for (int r = 0; r < 27; ++r)
    for (int c = 0; c < 14; ++c) EXPECT_EQ(At(r, c), CellValue(kA[r / 3][c / 2], false)) << r << "," << c;
}

TEST_F(ZoneTest, NullTextAndBadScales) {
  EXPECT_EQ(Render(nullptr, 64), nullptr);
  ASSERT_NE(Render("A", 64, 0, 0, 1), nullptr);
  EXPECT_EQ(NonZeroColumnsFrom(0), 0);
  // A larger vertical scale than the setup draws only the rows the zone holds.
  SetupTextZone(nullptr, 64, 288, 1);
  const std::int64_t capacity = GetTextZone()->capacity;
  ASSERT_NE(RenderTextZone("A", 0, 1, 4), nullptr);
  EXPECT_EQ(GetTextZone()->capacity, capacity);
}

TEST_F(ZoneTest, CapacityGrowsButNeverShrinks) {
  SetupTextZone(nullptr, 500, 100, 2);
  const std::int64_t large = GetTextZone()->capacity;
  EXPECT_GE(large, 500 * 18);
  SetupTextZone(nullptr, 10, 100, 1);
  EXPECT_EQ(GetTextZone()->capacity, large);
  EXPECT_EQ(GetTextZone()->charsPerLine, 1);
  EXPECT_EQ(GetTextZone()->linesPerPicture, 11);
}

}  // namespace
