// Text stamped into packed and planar pictures: the rows and columns that may
// change, colours, bottom-up rendering, errors and the font scales.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vidora/font.h"
#include "vidora/text.h"

namespace {

// The pitch is exactly two bytes per pixel, so the vector holds the picture and nothing more.
constexpr int kWidth = 352, kHeight = 288, kPitch = 704;

struct Packed {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kPitch * kHeight);
  Packed() {
    // The i * 7 + 3 fill makes neighbouring pixels differ, so an overwrite by a text colour shows
    // up.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  std::uint16_t Pixel(int x, int y) const {
    std::uint16_t v;
    // Reads one pixel's two bytes in native order.
    std::memcpy(&v, &pixels[static_cast<std::size_t>(y) * kPitch + 2 * x], 2);
    return v;
  }
};

// Rectangle of the pixels that differ between two pictures.
struct Changed {
  // Sentinel bounds: the first differing pixel sets all four; with count 0 they stay as sentinels.
  int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1, count = 0;
};
Changed Diff(const Packed& a, const Packed& b) {
  Changed c;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
        c.left = std::min(c.left, x), c.right = std::max(c.right, x);
        ++c.count;
      }
  return c;
}

const char kLongText[] = "Camera 12 - 2026-12-12 16:05:33 Entrance north gate ABCDEFGHIJKLMNOP";

TEST(DrawText, PackedChangesOnlyTheTextBox) {
  Packed before, after;
  RECT rect{10, 20, 200, 40};
  // DLL_DrawText returns 0 when it draws.
  ASSERT_EQ(DLL_DrawText(after.pixels.data(), kWidth, kHeight, kPitch, kLongText, 0, &rect), 0);
  const Changed c = Diff(before, after);
  ASSERT_GT(c.count, 0);
  // The text is expected in rows 20 to 28 (nine glyph rows) and columns 12 to 197 of the box from
  // x 10 to 200.
  EXPECT_GE(c.top, 20);
  EXPECT_LE(c.bottom, 28);
  EXPECT_GE(c.left, 12);
  EXPECT_LE(c.right, 197);
  for (int y = 20; y <= 28; ++y)
    for (int x = 12; x <= 197; ++x) {
      const std::uint16_t v = after.Pixel(x, y);
      if (v != before.Pixel(x, y)) {
        // Each changed pixel inside that area must be one of the two zone colours.
        EXPECT_TRUE(v == kZoneWhite || v == kZoneBlack) << x << "," << y;
      }
    }
  // The first glyph's first row ("C") lands at column 12.
  SetupTextZone(nullptr, kWidth, kHeight, 1);
  // The text is rendered into the zone directly to get reference glyphs; zone rows are kWidth
  // entries apart, and a zero entry marks a pixel left as it was.
  const std::uint16_t* zone = RenderTextZone(kLongText, 0, 1, 1);
  for (int r = 0; r < 9; ++r)
    for (int x = 0; x < 186; ++x)
      if (zone[r * kWidth + x]) {
        // Each drawn zone pixel must appear 12 columns and 20 rows further into the picture.
        EXPECT_EQ(after.Pixel(12 + x, 20 + r), zone[r * kWidth + x]);
      }
}

TEST(DrawText, InvertedColoursAndBottomUpRows) {
  Packed upright, flipped, inverted;
  RECT rect{10, 20, 200, 40};
  ASSERT_EQ(DLL_DrawText(upright.pixels.data(), kWidth, kHeight, kPitch, "A", 0, &rect), 0);
  ASSERT_EQ(DLL_DrawTextInverted(flipped.pixels.data(), kWidth, kHeight, kPitch, "A", 0, &rect), 0);
  ASSERT_EQ(DLL_DrawText(inverted.pixels.data(), kWidth, kHeight, kPitch, "A", 1, &rect), 0);
  const Packed original;
  for (int r = 0; r < 9; ++r)
    for (int x = 12; x < 19; ++x) {
      // Glyph "A" is checked over 7 columns (12 to 18) and 9 rows.
      const std::uint16_t u = upright.Pixel(x, 20 + r);
      const bool drawn = u != original.Pixel(x, 20 + r);
      // The bottom-up call draws glyph row r at picture row 28 - r, leaving the same pixels
      // untouched.
      EXPECT_EQ(flipped.Pixel(x, 20 + 8 - r), drawn ? u : original.Pixel(x, 20 + 8 - r));
      if (drawn) {
        // Colour 1 swaps white and black on exactly the drawn pixels.
        EXPECT_EQ(inverted.Pixel(x, 20 + r), u == kZoneWhite ? kZoneBlack : kZoneWhite);
      }
    }
  // A white stroke of the crossbar, black outline above the apex.
  EXPECT_EQ(upright.Pixel(12 + 3, 24), kZoneWhite);
  // Row 20, above the apex stroke, carries the black outline.
  EXPECT_EQ(upright.Pixel(12 + 3, 20), kZoneBlack);
  EXPECT_EQ(inverted.Pixel(12 + 3, 24), kZoneBlack);
}

TEST(DrawText, ExplicitAndGlobalScales) {
  Packed scaled;
  RECT rect{0, 100, 352, 140};
  // The font scales are global state; they are reset right after the call so later tests draw at
  // scale 1.
  SetFontScales(1, 2);
  ASSERT_EQ(DLL_DrawText(scaled.pixels.data(), kWidth, kHeight, kPitch, "HHH", 0, &rect), 0);
  SetFontScales(1, 1);
  const Changed c = Diff(Packed(), scaled);
  EXPECT_EQ(c.top, 100);
  // A height scale of 2 doubles the nine glyph rows to 18, from row 100 to 117.
  EXPECT_EQ(c.bottom, 117);  // 18 rows
  Packed wide;
  // The scales passed to this call apply to it alone: nine rows tall (bottom - top 8) and at least
  // 3 * 7 * 2 columns wide for three glyphs.
  ASSERT_EQ(DLL_DrawTextInverted(wide.pixels.data(), kWidth, kHeight, kPitch, "HHH", 0, &rect, 3, 1), 0);
  const Changed w = Diff(Packed(), wide);
  EXPECT_EQ(w.bottom - w.top, 8);
  EXPECT_GE(w.right - w.left, 3 * 7 * 2);
}

TEST(DrawText, NullTextNullImageAndBoxesOutsideThePicture) {
  Packed p;
  RECT rect{10, 20, 200, 40};
  // Null text is no error: the call returns 0 and changes nothing, while a null picture returns -1
  // in both the packed and planar forms.
  EXPECT_EQ(DLL_DrawText(p.pixels.data(), kWidth, kHeight, kPitch, nullptr, 0, &rect), 0);
  EXPECT_EQ(Diff(Packed(), p).count, 0);
  EXPECT_EQ(DLL_DrawText(nullptr, kWidth, kHeight, kPitch, "A", 0, &rect), -1);
  EXPECT_EQ(DLL_DrawTextPlanar(nullptr, nullptr, nullptr, kWidth, kHeight, kWidth, "A", 0, &rect), -1);
  // Boxes reaching past every edge write only inside the picture (the vector
  // is exactly the picture, so AddressSanitizer sees any stray write).
  for (RECT r : {RECT{-30, -5, 100, 10}, RECT{300, 283, 500, 300}, RECT{-100, 140, 900, 150}}) {
    // The boxes run past the left, top, right and bottom edges.
    EXPECT_EQ(DLL_DrawText(p.pixels.data(), kWidth, kHeight, kPitch, kLongText, 0, &r), 0);
    // The packed buffer is passed as all three planes at half height, so a write outside those
    // planes goes past the vector's end.
    EXPECT_EQ(DLL_DrawTextPlanar(p.pixels.data(), p.pixels.data(), p.pixels.data(), kWidth, kHeight / 2, kWidth,
                                 kLongText, 0, &r, 2, 2),
              0);
  }
}

TEST(DrawText, PlanarChromaOnEvenRowsOnly) {
  const int w = kWidth, h = kHeight;
  std::vector<std::uint8_t> Y(w * h, 77), U(w * h / 4, 40), V(w * h / 4, 200);
  RECT rect{10, 21, 200, 40};  // odd top: rows 21-29, chroma from rows 22-28
  ASSERT_EQ(DLL_DrawTextPlanar(Y.data(), U.data(), V.data(), w, h, w, "WWW", 0, &rect), 0);
  int changedChroma = 0;
  for (int cy = 0; cy < h / 2; ++cy)
    for (int cx = 0; cx < w / 2; ++cx) {
      const std::uint8_t u = U[cy * w / 2 + cx], v = V[cy * w / 2 + cx];
      if (u == 40 && v == 200) continue;
      ++changedChroma;
      // Chroma under the text is set to the neutral 128 for both U and V.
      EXPECT_EQ(u, 128);
      EXPECT_EQ(v, 128);
      EXPECT_TRUE(cy >= 11 && cy <= 14) << cy;  // picture rows 22, 24, 26, 28
      // Chroma columns 6 to 16 cover picture columns 12 to 33.
      EXPECT_TRUE(cx >= 6 && cx < 6 + 11) << cx;
    }
  EXPECT_GT(changedChroma, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t l = Y[y * w + x];
      if (l == 77) continue;
      EXPECT_TRUE(l == 255 || l == 0);
      // Luma is written as 255 or 0 only, inside rows 21 to 29 and the 21 columns that three
      // 7-pixel glyphs fill from x 12.
      EXPECT_TRUE(y >= 21 && y <= 29 && x >= 12 && x < 12 + 21) << x << "," << y;
    }
}

TEST(DrawText, PlanarInvertedMatchesPackedRows) {
  const int w = 64, h = 32;
  std::vector<std::uint8_t> Y(w * h, 90), U(w * h / 4, 90), V(w * h / 4, 90);
  // The packed picture starts at 90 everywhere, as the planes do, so untouched luma reads 90 in
  // both.
  std::vector<std::uint8_t> packed(2 * w * h, 90);
  RECT rect{0, 4, 64, 20};
  ASSERT_EQ(DLL_DrawTextPlanarInverted(Y.data(), U.data(), V.data(), w, h, w, "Ag", 0, &rect), 0);
  ASSERT_EQ(DLL_DrawTextInverted(packed.data(), w, h, 2 * w, "Ag", 0, &rect), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t l = packed[2 * (y * w + x) + 1];
      // The planar luma must follow the packed luma byte at the odd offset: 90 where nothing was
      // drawn, 255 where it is white, 0 for any other drawn value.
      EXPECT_EQ(Y[y * w + x], l == 90 ? 90 : (l == 255 ? 255 : 0)) << x << "," << y;
    }
}

}  // namespace
