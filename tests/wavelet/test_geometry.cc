// Band geometry, scale levels, layouts, work sizes and the band table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/byte_reader.h"
#include "ondrel_core/geometry.h"

namespace brantel::ondrel {
namespace {

struct SizeCase {
  int band;
  int width;
  int height;
};

// In a 720-wide field, band 0 is luma at half width (360) and full height, and chroma bands 1 and
// 2 are 180 wide. Odd sizes split unevenly. Luma 45 wide gives 22 for bands 30 and 33 and 23 for
// bands 36 and 39. Chroma 23 gives 11 for bands 31, 34 and 35 and 12 for bands 37, 38, 40 and 41.
TEST(BandGeometry, SizesOfA720x288Field) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  const SizeCase cases[] = {
      {0, 360, 288}, {3, 180, 144}, {6, 180, 144}, {9, 180, 144},  {12, 90, 72},  {21, 45, 36},
      {30, 22, 18},  {33, 22, 18},  {36, 23, 18},  {39, 23, 18},   {1, 180, 288}, {4, 90, 144},
      {13, 45, 72},  {22, 22, 36},  {25, 22, 36},  {28, 23, 36},   {31, 11, 18},  {34, 11, 18},
      {37, 12, 18},  {40, 12, 18},  {2, 180, 288}, {41, 12, 18},   {38, 12, 18},  {35, 11, 18},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.band);
    EXPECT_EQ(g.bands[c.band].width, c.width);
    EXPECT_EQ(g.bands[c.band].height, c.height);
    // Components interleave, so band i belongs to component i % 3: luma is 0, 3, 6 and so on.
    EXPECT_EQ(g.bands[c.band].component, c.band % 3);
  }
  // Levels are checked where they change: 11 and 12 straddle levels 1 and 2, and 38 and 39
  // straddle levels 4 and 5.
  EXPECT_EQ(g.bands[0].level, 0);
  EXPECT_EQ(g.bands[3].level, 1);
  EXPECT_EQ(g.bands[11].level, 1);
  EXPECT_EQ(g.bands[12].level, 2);
  EXPECT_EQ(g.bands[38].level, 4);
  EXPECT_EQ(g.bands[39].level, 5);
}

struct WorkSizeCase {
  int height;
  int scale;
  size_t bytes;
};

// The byte counts fall as the scale rises, for both 288 and 243 rows.
TEST(BandGeometry, WorkSizes) {
  const WorkSizeCase cases[] = {{288, 0, 860904}, {288, 1, 437544}, {288, 2, 114088}, {288, 3, 30056},
                                {243, 0, 743784}, {243, 1, 378024}, {243, 2, 98888},  {243, 3, 25448}};
  for (const WorkSizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " s=" << c.scale);
    const Geometry g = ComputeGeometry(720, c.height, c.scale);
    EXPECT_EQ(g.workSize, c.bytes);
    // The layout itself fits the size a caller provides, base alignment included.
    EXPECT_LE(g.workAreaBytes + 7, g.workSize);
  }
}

struct ScaleCase {
  int target;
  int height;
  int level;
  int outWidth;
  int outHeight;
};

// Level 1 halves only the width (360x288), and later levels halve both sides. With 243 rows, level
// 2 gives 122 and level 3 gives 61, rounding up. A target of 1000, above the field width, still
// gives level 0 at full size.
TEST(ScaleLevel, TargetsOfA720Field) {
  const ScaleCase cases[] = {{720, 288, 0, 720, 288}, {360, 288, 1, 360, 288}, {352, 288, 2, 176, 144},
                             {176, 288, 3, 88, 72},   {720, 243, 0, 720, 243}, {352, 243, 2, 176, 122},
                             {176, 243, 3, 88, 61},   {1000, 288, 0, 720, 288}};
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.target);
    const ScaleChoice s = ChooseScale(720, c.height, c.target);
    EXPECT_EQ(s.level, c.level);
    EXPECT_EQ(s.outWidth, c.outWidth);
    EXPECT_EQ(s.outHeight, c.outHeight);
    EXPECT_FALSE(s.tooSmall);
  }
  // MapRequestedWidth doubles 176 and 88 but leaves 360 unchanged, so a 176 target is looked up as
  // 352.
  EXPECT_EQ(MapRequestedWidth(176), 352);
  EXPECT_EQ(MapRequestedWidth(88), 176);
  EXPECT_EQ(MapRequestedWidth(360), 360);
  // The loop stops once the level passes 5, whatever the target.
  EXPECT_EQ(ChooseScale(720, 288, 0).level, 6);
  // A 6-wide field cannot reach a 1-wide target, so the choice reports tooSmall.
  EXPECT_TRUE(ChooseScale(6, 288, 1).tooSmall);
}

// At scale 1, only bands 0..2 are absent, and they carry kNotPlaced instead of a position.
TEST(ScaleLevel, BandsBelowTheLevelAreAbsent) {
  const Geometry g = ComputeGeometry(720, 288, 1);
  for (int i = 0; i < kBandCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.bands[i].present, i > 2);
  }
  EXPECT_EQ(g.bands[0].x, kNotPlaced);
  EXPECT_EQ(g.bands[2].y, kNotPlaced);
}

// Half-open rectangle: x1 and y1 lie one past the last column and row.
struct Rect {
  int x0, y0, x1, y1;
};

// Rectangles that only touch, where one's x1 equals the other's x0, do not count as overlapping.
bool Overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Every placed band lies inside its plane, and the bands of one component
// stay apart even when each is widened to the next multiple of 4 (the
// four-wide processing reads and writes that far) - except band k = 0, which
// is placed right after the current width, unrounded: only its exact
// rectangle is kept free.
TEST(MallatLayout, BandsInsideTheirPlanesAndApart) {
  for (int height : {288, 243}) {
    for (int scale = 0; scale <= 5; ++scale) {
      SCOPED_TRACE(testing::Message() << height << " s=" << scale);
      const Geometry g = ComputeGeometry(720, height, scale);
      for (int c = 0; c < 3; ++c) {
        std::vector<Rect> exact, padded;
        std::vector<int> index;
        // Stepping by 3 from c visits only the bands of component c.
        for (int i = c; i < kBandCount; i += 3) {
          const Band& b = g.bands[i];
          if (!b.present) continue;
          ASSERT_NE(b.x, kNotPlaced);
          exact.push_back({b.x, b.y, b.x + b.width, b.y + b.height});
          // (w + 3) & ~3 rounds up to a multiple of 4, for example 23 to 24 and 18 to 20.
          padded.push_back({b.x, b.y, b.x + ((b.width + 3) & ~3), b.y + ((b.height + 3) & ~3)});
          index.push_back(i);
          EXPECT_LE(padded.back().x1, g.planeWidth[c]) << i;
          EXPECT_LE(padded.back().y1, g.planeHeight) << i;
        }
        for (size_t a = 0; a < exact.size(); ++a) {
          for (size_t b = a + 1; b < exact.size(); ++b) {
            EXPECT_FALSE(Overlap(exact[a], exact[b])) << index[a] << " " << index[b];
            // index[a] is below 3 only for the component's first band, which is bands 0 to 2. That
            // band's pairs are checked unpadded only, as the comment above the test says.
            if (index[a] >= 3) {
              EXPECT_FALSE(Overlap(padded[a], padded[b])) << index[a] << " " << index[b];
            }
          }
        }
      }
    }
  }
}

TEST(MallatLayout, PositionsOfThe720x288Luma) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  EXPECT_EQ(g.bands[39].x, 0);
  EXPECT_EQ(g.bands[33].x, 24);  // low band 23 wide, rounded up to 24
  EXPECT_EQ(g.bands[36].y, 20);  // 18 rows rounded up to 20
  EXPECT_EQ(g.bands[30].x, 24);
  EXPECT_EQ(g.bands[30].y, 20);
  // Plane width 728 is this x of 368 plus the band's width of 360.
  EXPECT_EQ(g.bands[0].x, 368);
  EXPECT_EQ(g.planeWidth[0], 728);
  EXPECT_EQ(g.planeWidth[1], 368);
  EXPECT_EQ(g.planeHeight, 292);
}

// Each present band follows the previous one, taking 2 bytes per entry of count(), with count()
// rounded up to a multiple of 4. A count of 414 rounds to 416 and takes 832 bytes.
TEST(PackedLayout, BandsFollowEachOtherRoundedToFour) {
  for (int scale = 0; scale <= 3; ++scale) {
    const Geometry g = ComputeGeometry(720, 243, scale);
    for (int c = 0; c < 3; ++c) {
      size_t expected = g.planeOffset[c];
      for (int i = c; i < kBandCount; i += 3) {
        const Band& b = g.bands[i];
        if (!b.present) continue;
        EXPECT_EQ(b.packedOffset, expected) << i;
        expected += 2 * ((b.count() + 3) / 4 * 4);
      }
      EXPECT_LE(expected, g.planeOffset[c] + g.planeBytes[c]);
    }
  }
}


// The 0xAB fill past kBandTableBytes shows whether the writer overruns. Record i starts at i * 32,
// and its fields are read little-endian.
TEST(BandTable, RecordsAre32BytesWithOffsets) {
  const Geometry g = ComputeGeometry(720, 288, 1);
  std::vector<uint8_t> table(kBandTableBytes + 8, 0xAB);
  WriteBandTable(g, table.data());
  EXPECT_EQ(table[kBandTableBytes], 0xAB);  // nothing past the 43 records
  const uint8_t* r36 = table.data() + 36 * 32;
  EXPECT_EQ(brantel::LoadLe16(r36 + 0), 0);
  EXPECT_EQ(brantel::LoadLe16(r36 + 2), 20);
  EXPECT_EQ(brantel::LoadLe16(r36 + 4), 23);
  EXPECT_EQ(brantel::LoadLe16(r36 + 6), 18);
  EXPECT_EQ(brantel::LoadLe16(r36 + 12), 0);
  EXPECT_EQ(brantel::LoadLe32(r36 + 16), g.bands[36].packedOffset);
  EXPECT_EQ(brantel::LoadLe32(r36 + 20), static_cast<uint32_t>(g.planeWidth[0]));
  EXPECT_EQ(brantel::LoadLe16(r36 + 24), 4);
  // An absent band still records its width of 180, but its position fields hold 0x7777 and its
  // packed offset is all ones.
  const uint8_t* r1 = table.data() + 1 * 32;  // level 0: below the scale level
  EXPECT_EQ(brantel::LoadLe16(r1 + 0), 0x7777);
  EXPECT_EQ(brantel::LoadLe16(r1 + 2), 0x7777);
  EXPECT_EQ(brantel::LoadLe16(r1 + 4), 180);
  EXPECT_EQ(brantel::LoadLe32(r1 + 16), 0xFFFFFFFFu);
  EXPECT_EQ(brantel::LoadLe16(r1 + 24), 0);
  // Record 42, past the last band index, is written as all zeros.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(table[42 * 32 + i], 0) << i;
  EXPECT_EQ(brantel::LoadLe32(table.data() + 3 * 32 + 16), g.planeOffset[0]);  // first luma band present
}

// Empty and tiny fields, zero included, must never give a negative band size when halved.
TEST(BandGeometry, DegenerateFieldsGiveEmptyBands) {
  for (int w : {0, 1, 2, 5}) {
    for (int h : {0, 1, 3}) {
      const Geometry g = ComputeGeometry(w, h, 0);
      for (const Band& b : g.bands) {
        EXPECT_GE(b.width, 0);
        EXPECT_GE(b.height, 0);
      }
    }
  }
}

}  // namespace
}  // namespace brantel::ondrel
