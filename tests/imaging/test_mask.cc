// Privacy masks (black-out, mosaic block sizes and grid, the two ways of
// forming the mean), the masked-view painting and the grid markers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "checkasm.h"
#include "test_filters_support.h"
#include "vidora/mask.h"

namespace {

using filters_test::Bytes;
using filters_test::FlatUyvy;
using filters_test::LumaAt;
using filters_test::ScopedMmxExt;

// The bytes come from a seeded generator, so every run sees the same picture.
Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

// Returns the start of the four-byte U Y V Y pair holding pixel x. An odd x is rounded down to its
// pair's even column.
const std::uint8_t* PairAt(const Bytes& p, int width, int x, int y) { return p.data() + 2L * (y * width + (x & ~1)); }

TEST(PrivacyMask, BlackoutMakesLeftEvenInTheCallersRectangle) {
  const int w = 16, h = 6;
  const Bytes original = Random(2 * w * h, 1);
  Bytes p = original;
  RECT r{3, 1, 9, 4};
  // Blackout writes the evened left side back into the caller's rectangle, so 3 becomes 2.
  DLL_PrivacyMask(p.data(), w, h, &r, false, true);
  EXPECT_EQ(r.left, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = 2 * (y * w + x);
      const bool black = x >= 2 && x < 10 && y >= 1 && y < 4;  // pairs from column 2 while < 9
      // Blacked pixels get chroma 128 and luma 0. The right side 9 falls inside the pair of
      // columns 8 and 9, so column 9 is blacked too.
      ASSERT_EQ(p[i], black ? 128 : original[i]) << x << "," << y;
      ASSERT_EQ(p[i + 1], black ? 0 : original[i + 1]) << x << "," << y;
    }
}

// A rectangle of d pixels is left alone; one of d + 1 gets one d x d block.
TEST(PrivacyMask, BlockSizeFollowsFineAndWidth) {
  // Widths up to 360 use 8-pixel blocks, or 4 when fine. Widths 362 and 704 use 16, or 8 when
  // fine. Each size is checked with and without MMX extensions.
  struct Case {
    int width;
    bool fine;
    int d;
  } cases[] = {{352, false, 8}, {352, true, 4}, {704, false, 16}, {704, true, 8},
               {360, false, 8}, {360, true, 4}, {362, false, 16}, {362, true, 8}};
  for (const Case& c : cases) {
    for (bool ext : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.width << (c.fine ? " fine" : "") << (ext ? " mmxext" : ""));
      ScopedMmxExt scoped(ext);
      const int h = 40;
      const Bytes original = Random(2L * c.width * h, 2);
      Bytes p = original;
      RECT exact{4, 2, 4 + c.d, 2 + c.d};
      DLL_PrivacyMask(p.data(), c.width, h, &exact, c.fine, false);
      ASSERT_EQ(p, original);
      // With one extra column and row, only the d x d block from (4, 2) changes, and every pair in
      // it equals the block's first pair. The extra column and row stay original, so a partial
      // block is never written.
      RECT more{4, 2, 5 + c.d, 3 + c.d};
      DLL_PrivacyMask(p.data(), c.width, h, &more, c.fine, false);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < c.width; ++x) {
          const bool block = x >= 4 && x < 4 + c.d && y >= 2 && y < 2 + c.d;
          const std::size_t i = 2L * (y * c.width + x);
          if (block) {
            ASSERT_EQ(std::memcmp(PairAt(p, c.width, x, y), PairAt(p, c.width, 4, 2), 4), 0) << x << "," << y;
          } else {
            ASSERT_TRUE(p[i] == original[i] && p[i + 1] == original[i + 1]) << x << "," << y;
          }
        }
    }
  }
}

TEST(PrivacyMask, OddWidthLimitSideUsesTheWideBlocks) {
  // Width 361 is above the limit: 16-pixel blocks; no write past the picture.
  const int w = 361, h = 20;
  // CheckGuards reports any write outside the picture's bytes.
  checkasm::Buffer p(2 * w * h);
  std::memset(p.data(), 77, p.size());
  // A blackout rectangle 50 pixels past the right and bottom edges must be clipped to the picture.
  RECT r{0, 0, w + 50, h + 50};
  DLL_PrivacyMask(p.data(), w, h, &r, false, true);
  EXPECT_TRUE(p.CheckGuards());
  // A 17 x 17 rectangle from the corner makes one 16-pixel mosaic block on this odd width.
  RECT m{0, 0, 17, 17};
  DLL_PrivacyMask(p.data(), w, h, &m, false, false);
  EXPECT_TRUE(p.CheckGuards());
}

// Y0 of the second pair in the last row is 255, everything else 0:
// the exact mean is 255 / 8 = 31, the averaging tree gives 32.
TEST(PrivacyMask, MeanByAveragingTreeOrExactMean) {
  const int w = 16, h = 8;
  Bytes base(2 * w * h, 0);
  // Only pixel (2, 3) is nonzero. Width 16 with fine gives 4-pixel blocks, so the 5 x 5 rectangle
  // holds one 4 x 4 block of eight pairs.
  base[2 * (3 * w + 2) + 1] = 255;
  // With MMX extensions the Y0 bytes go through pairwise averages that round up: (255 + 0 + 1) / 2
  // = 128, then 64, then 32. The plain path divides the sum instead: 255 / 8 = 31.
  for (auto [ext, expected] : {std::pair{true, 32}, {false, 31}}) {
    ScopedMmxExt scoped(ext);
    Bytes p = base;
    RECT r{0, 0, 5, 5};
    DLL_PrivacyMask(p.data(), w, h, &r, true, false);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; x += 2) {
        const std::uint8_t* pair = PairAt(p, w, x, y);
        ASSERT_EQ(pair[1], expected) << (ext ? "tree " : "mean ") << x << "," << y;
        // The U, V and Y1 bytes are all zero in the block, so their means stay zero.
        ASSERT_EQ(pair[0] | pair[2] | pair[3], 0);
      }
  }
}

TEST(PrivacyMask, SixteenBlockFilledCompletelyOnBothPaths) {
  // Width 704 gives 16-pixel blocks, and the 17-row rectangle gives one block.
  const int w = 704, h = 17;
  for (bool ext : {false, true}) {
    ScopedMmxExt scoped(ext);
    Bytes p(2L * w * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        p[2L * (y * w + x)] = static_cast<std::uint8_t>(x & 1 ? 200 : 40);  // V / U
        p[2L * (y * w + x) + 1] = static_cast<std::uint8_t>(x & 1 ? 10 : 90);
      }
    RECT r{0, 0, 17, 17};
    // Every pair holds the same four bytes, so each byte position's mean equals that byte. The
    // block must read back 40, 90, 200 and 10 on both paths, which shows the positions are
    // averaged separately.
    DLL_PrivacyMask(p.data(), w, h, &r, false, false);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; x += 2) {
        const std::uint8_t* pair = PairAt(p, w, x, y);
        ASSERT_EQ(pair[0], 40);
        ASSERT_EQ(pair[1], 90);
        ASSERT_EQ(pair[2], 200);
        ASSERT_EQ(pair[3], 10);
      }
  }
}

TEST(PlanarPrivacyMask, MosaicChangesOnlyLuma) {
  const int w = 32, h = 16;
  Bytes y(w * h), u(16 * 8, 9), v(16 * 8, 11);
  // Luma cycles through 0, 30, ..., 180, so the block's pixels differ.
  for (int i = 0; i < w * h; ++i) y[i] = static_cast<std::uint8_t>(i % 7 * 30);
  const Bytes original = y;
  RECT r{1, 0, 10, 9};  // left becomes 0: one 8 x 8 block
  DLL_PlanarPrivacyMask(y.data(), u.data(), v.data(), w, h, &r, false, false);
  // Like the packed form, the planar form writes the evened left side back.
  EXPECT_EQ(r.left, 0);
  int sum = 0;
  for (int yy = 0; yy < 8; ++yy)
    for (int x = 0; x < 8; ++x) sum += original[yy * w + x];
  // Inside the 8 x 8 block, each luma byte is the sum over the original block divided by 64, with
  // the remainder dropped.
  for (int yy = 0; yy < h; ++yy)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(y[yy * w + x], (x < 8 && yy < 8) ? sum / 64 : original[yy * w + x]) << x << "," << yy;
  // The mosaic leaves the U and V planes untouched.
  EXPECT_EQ(u, Bytes(16 * 8, 9));
  EXPECT_EQ(v, Bytes(16 * 8, 11));
}

TEST(PlanarPrivacyMask, BlackoutSetsLumaZeroAndChromaGrey) {
  const int w = 8, h = 5;  // odd height: the last luma row has no chroma row
  checkasm::Buffer y(w * h), u(4 * 2), v(4 * 2);
  y.Set(200);
  u.Set(3);
  v.Set(4);
  RECT r{2, 1, 6, 5};
  DLL_PlanarPrivacyMask(y.data(), u.data(), v.data(), w, h, &r, true, true);
  for (int yy = 0; yy < h; ++yy)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(y[yy * w + x], (x >= 2 && x < 6 && yy >= 1) ? 0 : 200) << x << "," << yy;
  // Luma columns 2..5 map to chroma columns 1..2. Luma rows 1..4 touch chroma rows 0 and 1, so
  // chroma row 0 turns grey even though luma row 0 stays.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 4; ++col) {
      const bool grey = col >= 1 && col < 3;
      ASSERT_EQ(u[row * 4 + col], grey ? 128 : 3);
      ASSERT_EQ(v[row * 4 + col], grey ? 128 : 4);
    }
  // Luma row 4 has no chroma row under it. The guards show that no plane is written past its end.
  EXPECT_TRUE(u.CheckGuards() && v.CheckGuards() && y.CheckGuards());
}

TEST(ApplyViewMask, CellsPaintBlendOrLeaveThePicture) {
  const int w = 8, h = 2;
  const Bytes picture = FlatUyvy(w, h, 101, 60, 201);
  struct Case {
    unsigned int cell;
    std::uint8_t u, y, v;
  } cases[] = {{0, 60, 101, 201},                  // transparent
               {0x00800080u, 128, 0, 128},         // black made with mode 1: painted
               {0xFF800080u, 94, 50, 164}};        // top byte set: half and half, floor
  // A zero cell leaves the picture, and a cell with top byte 0 paints its own U, Y and V. With the
  // top byte set, the plain blend takes the floor of each mean: (60 + 128) / 2 = 94, (101 + 0) / 2
  // = 50, (201 + 128) / 2 = 164.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    Bytes p = picture;
    unsigned int mask[4] = {c.cell, c.cell, c.cell, c.cell};
    // The picture is passed as 16-bit words. The mask has 2 x 2 cells for an 8 x 2 picture, so
    // each cell covers 4 x 1 pixels.
    ApplyViewMask(reinterpret_cast<unsigned short*>(p.data()), w, h, mask, 2, 2);
    EXPECT_EQ(p, FlatUyvy(w, h, c.y, c.u, c.v));
  }
}

TEST(ApplyViewMask, MaskCellsStretchOverThePicture) {
  // 704 pixels and 22 cells: 2 * 2048 per pair, 32 pixels per cell.
  const int w = 704, h = 4;
  Bytes p = FlatUyvy(w, h, 50);
  unsigned int mask[22];
  for (int i = 0; i < 22; ++i) mask[i] = static_cast<unsigned>(i) << 8;  // Y = i, U = V = 0
  // Cell 0 would otherwise be zero, which leaves the picture as it is; this value paints luma 0
  // instead. Column 31 then reads 0, and column 32, the first pixel of cell 1, reads 1.
  mask[0] = 0x00FF00FFu;
  ApplyViewMask(reinterpret_cast<unsigned short*>(p.data()), w, h, mask, 22, 1);
  EXPECT_EQ(LumaAt(p, w, 31, 3), 0);
  EXPECT_EQ(LumaAt(p, w, 32, 3), 1);
  // Column 703 belongs to the last cell, 21, and the single mask row covers all four picture rows.
  EXPECT_EQ(LumaAt(p, w, 703, 0), 21);
}

TEST(ApplyViewMaskEx, RoundedBlendWithMmxExtensionsAndSourceRectangle) {
  const int w = 8, h = 4;
  unsigned int cell = 0xFF800080u;
  // With MMX extensions the same blend rounds up: (101 + 0 + 1) / 2 = 51, against 50 on the plain
  // path.
  for (auto [ext, luma] : {std::pair{true, 51}, {false, 50}}) {
    ScopedMmxExt scoped(ext);
    Bytes p = FlatUyvy(w, h, 101, 60, 201);
    // A null source rectangle spreads the one cell over the whole picture.
    ApplyViewMaskEx(reinterpret_cast<unsigned short*>(p.data()), w, h, &cell, 1, 1, nullptr);
    EXPECT_EQ(LumaAt(p, w, 5, 2), luma);
  }
  // Two cells stretched over columns 2..5 of rows 1..2: the left cell
  // paints columns 2-3, the right one 4-5; the rest stays.
  unsigned int cells[2] = {0x00108010u, 0x00208020u};
  Bytes p = FlatUyvy(w, h, 101, 60, 201);
  RECT src{2, 1, 6, 3};
  ApplyViewMaskEx(reinterpret_cast<unsigned short*>(p.data()), w, h, cells, 2, 1, &src);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = y >= 1 && y < 3 && x >= 2 && x < 6;
      // Inside the source rectangle, luma becomes 0x80, the middle byte of each cell.
      ASSERT_EQ(LumaAt(p, w, x, y), inside ? 0x80 : 101) << x << "," << y;
      // Both chroma bytes of a pixel come from its cell. Outside the rectangle, even columns keep
      // U 60 and odd columns keep V 201.
      ASSERT_EQ(p[2 * (y * w + x)], inside ? (x < 4 ? 0x10 : 0x20) : (x & 1 ? 201 : 60)) << x << "," << y;
    }
}

TEST(ApplyViewMaskEx, RectangleOutsideThePictureIsClipped) {
  const int w = 8, h = 4;
  checkasm::Buffer p(2 * w * h);
  p.Set(90);
  unsigned int cells[4] = {0x00111111u, 0x00222222u, 0x00333333u, 0x00444444u};
  RECT src{-4, -2, 12, 6};  // 16 x 8 around the picture, 2 x 2 cells
  // Each cell covers 8 x 4 of the rectangle. Picture pixel (0, 0) sits at (4, 2) in it, inside
  // cell (0, 0), and pixel (7, 3) sits at (11, 5), inside cell (1, 1).
  ApplyViewMaskEx(reinterpret_cast<unsigned short*>(p.data()), w, h, cells, 2, 2, &src);
  EXPECT_TRUE(p.CheckGuards());
  EXPECT_EQ(p[1], 0x11);                           // pixel (0, 0): cell (0, 0)
  EXPECT_EQ(p[2 * (3 * w + 7) + 1], 0x44);         // pixel (7, 3): cell (1, 1)
  RECT empty{3, 1, 3, 2};
  // The zero-width rectangle is only run; nothing is checked after it.
  ApplyViewMaskEx(reinterpret_cast<unsigned short*>(p.data()), w, h, cells, 2, 2, &empty);
}

// The chroma byte of each marker pixel, by picture row and column.
struct MarkerCase {
  int width, height;
  unsigned int value;
  // These are the marker's first row, its first column, and how many rows and columns of pixels
  // change.
  int top, left, rows, columns;
  // These are the chroma bytes written on even and odd columns.
  std::uint8_t even, odd;
};

TEST(DrawMaskGrid, MarkersAtCellCentres) {
  // Value 1 in the top-left cell puts a 4 x 4 marker at row 41, column 62 on 720 x 576, and a 2 x
  // 2 marker at row 21, column 33 on 352 x 288. The value 33 | 0x10000 writes 155 and 20 instead.
  const MarkerCase cases[] = {{720, 576, 1, 41, 62, 4, 4, 85, 255},
                              {352, 288, 1, 21, 33, 2, 2, 85, 255},
                              {352, 288, 33 | 0x10000, 21, 33, 2, 2, 155, 20}};
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " value " << c.value);
    std::vector<unsigned int> grid(22 * 18, 0);
    grid[0] = c.value;
    grid[1] = 2;  // not a marker value
    const Bytes original = FlatUyvy(c.width, c.height, 70, 128, 128);
    Bytes p = original;
    DrawMaskGrid(p.data(), c.width, c.height, grid.data(), 22, 18);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const std::size_t i = 2L * (y * c.width + x);
        const bool marker = y >= c.top && y < c.top + c.rows && x >= c.left && x < c.left + c.columns;
        ASSERT_EQ(p[i], marker ? (x & 1 ? c.odd : c.even) : original[i]) << x << "," << y;
        // Markers change only chroma, so luma stays 70 everywhere.
        ASSERT_EQ(p[i + 1], 70);
      }
  }
}

TEST(DrawMaskGrid, MarkersPastThePictureAreClipped) {
  // So many columns that the first markers land left of the picture (the
  // 720-wide shift of 7) and the last ones past its right edge.
  const int w = 720, h = 16, columns = 1000;
  // Every cell holds the marker value 1, across two rows of 1000 columns.
  std::vector<unsigned int> grid(columns * 2, 1);
  checkasm::Buffer p(2 * w * h);
  p.Set(50);
  DrawMaskGrid(p.data(), w, h, grid.data(), columns, 2);
  EXPECT_TRUE(p.CheckGuards());
  // Zero columns and a null grid are only run; nothing is checked after them.
  DrawMaskGrid(p.data(), w, h, grid.data(), 0, 2);
  DrawMaskGrid(p.data(), w, h, nullptr, columns, 2);
}

TEST(DrawMaskGridPlanar, TintsChromaSamplesOnly) {
  const int w = 720, h = 576;
  std::vector<unsigned int> grid(22 * 18, 0);
  grid[0] = 1;
  Bytes y(w * h, 70), u(360 * 288, 128), v(360 * 288, 128);
  // Only one U and one V sample change, to the 85 and 255 that value 1 gives in the packed form.
  // Luma is untouched.
  DrawMaskGridPlanar(y.data(), u.data(), v.data(), w, h, grid.data(), 22, 18);
  // Rows u = 26, 27 -> 720 * 13; columns j = 62, 63 -> 31.
  const std::size_t index = 720 * 13 + 31;
  for (std::size_t i = 0; i < u.size(); ++i) {
    ASSERT_EQ(u[i], i == index ? 85 : 128) << i;
    ASSERT_EQ(v[i], i == index ? 255 : 128) << i;
  }
  EXPECT_EQ(y, Bytes(w * h, 70));
}

TEST(MaskTrace, EntryLineThenEveryArgument) {
  filters_test::ExpectTrace(
      [] {
        Bytes p = FlatUyvy(8, 4, 9);
        RECT r{1, 2, 3, 4};
        // The expected trace is one TRACE line naming the function, then one STAT line per
        // argument in call order. The rectangle is printed with its four sides and the two flags
        // as true and false.
        DLL_PrivacyMask(p.data(), 8, 4, &r, true, false);
      },
      "  [TRACE] file: .\\mask.cpp  line: N function: DLL_PrivacyMask\n"
      "    [STAT] file: .\\mask.cpp  line: N  image = P\n"
      "    [STAT] file: .\\mask.cpp  line: N  width = 8\n"
      "    [STAT] file: .\\mask.cpp  line: N  height = 4\n"
      "    [STAT] file: .\\mask.cpp  line: N  rect = (Left: 1 - Top: 2 - Right: 3 - Bottom: 4 \n"
      "    [STAT] file: .\\mask.cpp  line: N  fine = true\n"
      "    [STAT] file: .\\mask.cpp  line: N  blackout = false\n");
}

}  // namespace
