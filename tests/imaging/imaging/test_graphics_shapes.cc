// Lines, pen bands, rectangles, ellipses, Bezier curves and fills through
// Graphics, on every drawable format, with guard bytes around the planes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "brantel/imaging/graphics.h"
#include "guarded_bitmap.h"
#include "imaging/draw_line.h"

namespace brantel::imaging {
namespace {

using testing::GuardedBitmap;

// Full alpha with 255 in every channel, so any pixel it paints has a nonzero first byte.
const Color kWhite(ARGB, 255, 255, 255, 255);

// The pixels of an RGBA32 bitmap that are no longer 0.
std::set<std::pair<int, int>> Painted(Bitmap& b) {
  // Only the first byte of each pixel, at 4 × x within its row, is tested; the bitmaps must start
  // zeroed for this check to be meaningful.
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x)
      if (b.GetData(0)[y * b.GetStride(0) + 4 * x] != 0) out.insert({x, y});
  return out;
}

std::set<int> Rows(const std::set<std::pair<int, int>>& px) {
  std::set<int> rows;
  for (auto [x, y] : px) rows.insert(y);
  return rows;
}

TEST(GraphicsLines, PenBandsAcrossAHorizontalLine) {
  struct Case {
    float width;
    PenAlignment alignment;
    std::set<int> rows;
  };
  // Width 1 gives row 10, and even widths add the extra row below (2 gives rows 10 and 11, 4 gives
  // rows 9 to 12); 3.9 acts as 3, forward alignment puts a band of 3 below the line, and 0.5 draws
  // nothing.
  const Case cases[] = {
      {1, PenAlignmentCenter, {10}},          {2, PenAlignmentCenter, {10, 11}},
      {3, PenAlignmentCenter, {9, 10, 11}},   {4, PenAlignmentCenter, {9, 10, 11, 12}},
      {3.9f, PenAlignmentCenter, {9, 10, 11}}, {3, PenAlignmentForward, {10, 11, 12}},
      {0.5f, PenAlignmentCenter, {}},
  };
  for (const Case& k : cases) {
    GuardedBitmap g(PIX_FMT_RGBA32, 20, 20);
    Pen pen(kWhite, k.width);
    pen.SetAlignment(k.alignment);
    EXPECT_EQ(Graphics(g.bitmap()).DrawLine(pen, 2, 10, 8, 10), Ok);
    const auto px = Painted(g.bitmap());
    EXPECT_EQ(Rows(px), k.rows) << "width " << k.width << " alignment " << k.alignment;
    if (!k.rows.empty()) {
      // x runs from 2 to 8, which is seven columns in each band row.
      EXPECT_EQ(px.size(), 7 * k.rows.size());  // both ends are drawn
    }
  }
}

TEST(GraphicsLines, AxisParallelLinesOutsideAreOutOfArea) {
  GuardedBitmap g(PIX_FMT_RGBA32, 8, 8);
  Graphics gr(g.bitmap());
  const Pen pen(kWhite, 3);
  // A horizontal line at y = -1 and a vertical line at x = 8, the width, lie wholly outside and
  // report OutOfArea.
  EXPECT_EQ(gr.DrawLine(pen, 0, -1, 7, -1), OutOfArea);
  EXPECT_EQ(gr.DrawLine(pen, 8, 0, 8, 7), OutOfArea);
  EXPECT_EQ(gr.DrawLine(pen, -20, 7, 50, 7), Ok);  // clipped, band clipped at the bottom
  // A band of 3 around row 7 would cover rows 6 to 8, but row 8 is past the bottom edge.
  EXPECT_EQ(Rows(Painted(g.bitmap())), (std::set<int>{6, 7}));
  EXPECT_TRUE(g.GuardsIntact());
  Bitmap bgr(PIX_FMT_BGR24, 4, 4);
  // BGR24 is refused for both horizontal and general lines.
  EXPECT_EQ(Graphics(bgr).DrawLine(pen, 0, 1, 3, 1), FormatMismatch);
  EXPECT_EQ(Graphics(bgr).DrawLine(pen, 0, 1, 3, 2), FormatMismatch);
}

TEST(GraphicsLines, BresenhamSkippingEqualsWalking) {
  // A fixed seed makes any failing trial reproducible; major runs from 1 to 1000, minor from 0 to
  // major, and k from 0 to major.
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 2000; ++trial) {
    const std::int64_t major = rng() % 1000 + 1, minor = rng() % (major + 1);
    draw::BresenhamWalk walked(major, minor);
    const std::int64_t k = rng() % (major + 1);
    for (std::int64_t i = 0; i < k; ++i) walked.Step();
    draw::BresenhamWalk skipped(major, minor);
    // Jumping straight to step k must leave minorSteps and error exactly as k single steps do.
    skipped.SkipTo(k);
    ASSERT_EQ(skipped.minorSteps, walked.minorSteps) << major << " " << minor << " " << k;
    ASSERT_EQ(skipped.error, walked.error) << major << " " << minor << " " << k;
  }
}

TEST(GraphicsLines, RgbaDiagonalVisitsEveryColumnOnce) {
  GuardedBitmap g(PIX_FMT_RGBA32, 16, 16);
  // From (1, 2) to (13, 8), x is the major axis: 12 steps give 13 pixels, one per column, with
  // both ends included.
  EXPECT_EQ(Graphics(g.bitmap()).DrawLine(Pen(kWhite, 1), 1, 2, 13, 8), Ok);
  const auto px = Painted(g.bitmap());
  EXPECT_EQ(px.size(), 13u);
  EXPECT_TRUE(px.count({1, 2}));
  EXPECT_TRUE(px.count({13, 8}));
  std::set<int> columns;
  for (auto [x, y] : px) columns.insert(x);
  EXPECT_EQ(columns.size(), 13u);
}

// General lines from far outside cross the bitmap without writing outside it,
// at every format, pen width and direction.
TEST(GraphicsLines, GeneralLinesAreClippedToTheBitmap) {
  // Endpoints far outside, near the int32 limits, and just past an edge, such as x = 17 (the
  // width) or y = -1, exercise the clipping arithmetic.
  const std::pair<PointT<int>, PointT<int>> lines[] = {
      {{-100000, -3}, {100000, 40}}, {{30, -1000000000}, {-5, 1000000000}}, {{-7, -7}, {40, 40}},
      {{INT32_MIN + 5, 3}, {INT32_MAX - 5, 20}}, {{17, 3}, {-1, 0}}, {{0, 21}, {17, -1}}};
  for (PixelFormat f : {PIX_FMT_YUV420P, PIX_FMT_YUV422, PIX_FMT_RGB24, PIX_FMT_RGBA32}) {
    for (float width : {1.0f, 3.0f, 6.0f}) {
      // Each format and width gets a fresh guarded bitmap, so the guards show whether any line
      // wrote outside the planes.
      GuardedBitmap g(f, 17, 11, 6);
      Graphics gr(g.bitmap());
      for (auto [a, b] : lines) EXPECT_EQ(gr.DrawLine(Pen(Color(ARGB, 200, 1, 2, 3), width), a, b), Ok);
      EXPECT_TRUE(g.GuardsIntact()) << "format " << f << " width " << width;
    }
  }
}

TEST(GraphicsLines, YuvLinesWorkAtChromaResolution) {
  Bitmap planar(PIX_FMT_YUV420P, 16, 16);
  std::fill_n(planar.GetData(0), 256, 0);
  std::fill_n(planar.GetData(1), 64, 0);
  std::fill_n(planar.GetData(2), 64, 0);
  EXPECT_EQ(Graphics(planar).DrawLine(Pen(Color(YUV, 255, 200, 50, 60), 1), 0, 0, 7, 7), Ok);
  // Blocks (0,0) .. (3,3) on the diagonal: ⌊7/2⌋ + 1 positions.
  for (int b = 0; b < 8; ++b) {
    const bool on = b < 4;
    // Both luma pixels on the diagonal of each 2 × 2 block, and the block's U, are checked; blocks
    // 0 to 3 are hit and blocks 4 to 7 are not.
    EXPECT_EQ(planar.GetData(0)[(2 * b) * 16 + 2 * b], on ? 200 : 0) << b;
    EXPECT_EQ(planar.GetData(0)[(2 * b + 1) * 16 + 2 * b + 1], on ? 200 : 0) << b;
    EXPECT_EQ(planar.GetData(1)[b * 8 + b], on ? 50 : 0) << b;
  }
  // Pixel (2, 1) belongs to block (1, 0), off the diagonal, so it stays 0.
  EXPECT_EQ(planar.GetData(0)[1 * 16 + 2], 0);

  Bitmap packed(PIX_FMT_YUV422, 8, 8);
  std::fill_n(packed.GetData(0), 128, 0);
  EXPECT_EQ(Graphics(packed).DrawLine(Pen(Color(YUV, 255, 200, 50, 60), 1), 0, 0, 6, 2), Ok);
  // Units of one pair on two rows: pairs 0..3 on rows 0-1, minor axis one unit.
  int pairsPainted = 0;
  for (int r = 0; r < 8; ++r)
    for (int p = 0; p < 4; ++p) pairsPainted += packed.GetData(0)[r * 16 + 4 * p + 1] == 200;
  // Byte 4p + 1 is Y0 of pair p; a count of 8 means nothing was painted beyond the four pairs on
  // rows 0 and 1.
  EXPECT_EQ(pairsPainted, 8);
  const std::uint8_t pair[] = {50, 200, 60, 200};
  // Each painted pair carries U 50, V 60 and both lumas at 200, on row 0 and on row 1, which
  // starts at byte 16.
  EXPECT_EQ(0, std::memcmp(packed.GetData(0), pair, 4));
  EXPECT_EQ(0, std::memcmp(packed.GetData(0) + 16, pair, 4));
}

TEST(GraphicsShapes, RectangleOutlineAndRectanglesOutside) {
  GuardedBitmap g(PIX_FMT_RGBA32, 12, 10);
  Graphics gr(g.bitmap());
  // Width 5 from x = 2 reaches x = 6, and height 4 from y = 3 reaches y = 6, so the outline has 2
  // × 5 + 2 × 2 = 14 pixels.
  EXPECT_EQ(gr.DrawRectangle(Pen(kWhite, 1), RectT<int>(2, 3, 5, 4)), Ok);
  const auto px = Painted(g.bitmap());
  EXPECT_EQ(px.size(), 14u);  // the 5 x 4 outline
  EXPECT_TRUE(px.count({2, 3}) && px.count({6, 3}) && px.count({2, 6}) && px.count({6, 6}));
  EXPECT_FALSE(px.count({3, 4}));
  GuardedBitmap h(PIX_FMT_RGBA32, 12, 10);
  // A wide pen on rectangles that lie wholly outside still returns Ok and paints nothing.
  EXPECT_EQ(Graphics(h.bitmap()).DrawRectangle(Pen(kWhite, 5), -50, -50, 20, 20), Ok);
  EXPECT_EQ(Graphics(h.bitmap()).DrawRectangle(Pen(kWhite, 5), 100, 100, 20, 20), Ok);
  EXPECT_TRUE(Painted(h.bitmap()).empty());
  EXPECT_TRUE(h.GuardsIntact());
}

TEST(GraphicsShapes, FillsNeedASolidBrush) {
  // A brush of kind 1 makes both fills return NotSupported and draw nothing, while the solid
  // brush's clone reports kind 0.
  class HatchBrush : public Brush {
   public:
    Brush* Clone() const override { return nullptr; }
    int BrushKind() const override { return 1; }
  };
  GuardedBitmap g(PIX_FMT_RGBA32, 8, 8);
  Graphics gr(g.bitmap());
  EXPECT_EQ(gr.FillRectangle(HatchBrush(), 0, 0, 8, 8), NotSupported);
  EXPECT_EQ(gr.FillEllipse(HatchBrush(), 0, 0, 8, 8), NotSupported);
  EXPECT_TRUE(Painted(g.bitmap()).empty());

  const SolidBrush solid(kWhite);
  std::unique_ptr<Brush> clone(solid.Clone());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->BrushKind(), 0);
  // A 3 × 4 fill paints 12 pixels, and the oversized fill below is clipped to all 64 pixels.
  EXPECT_EQ(gr.FillRectangle(*clone, RectT<int>(1, 2, 3, 4)), Ok);
  EXPECT_EQ(Painted(g.bitmap()).size(), 12u);
  EXPECT_EQ(gr.FillRectangle(solid, -100, -100, 1000, 1000), Ok);
  EXPECT_EQ(Painted(g.bitmap()).size(), 64u);
  EXPECT_TRUE(g.GuardsIntact());
}

TEST(GraphicsShapes, PolylineCountsAndTheVectorForm) {
  GuardedBitmap g(PIX_FMT_RGBA32, 10, 10);
  Graphics gr(g.bitmap());
  const PointT<int> one[] = {{3, 3}};
  // A single point draws no segment and returns Ok, while the vector form returns NotSupported.
  EXPECT_EQ(gr.DrawLines(Pen(kWhite, 1), one, 1), Ok);
  EXPECT_EQ(gr.DrawLines(Pen(kWhite, 1), std::vector<PointT<int>>{{0, 0}, {5, 5}}), NotSupported);
  EXPECT_TRUE(Painted(g.bitmap()).empty());
  // The last failure of the lines is reported; the others are drawn.
  const PointT<int> path[] = {{1, 1}, {8, 1}, {8, -3}, {8, 8}};
  // The segment from (8, 1) to (8, -3) is only partly outside and gets clipped, so every segment
  // is drawn and the call returns Ok.
  EXPECT_EQ(gr.DrawLines(Pen(kWhite, 1), path, 4), Ok);
  const PointT<int> outside[] = {{1, 1}, {8, 1}, {1, -3}, {8, -3}};
  // The last segment, at y = -3 from x = 1 to 8, lies wholly outside, so OutOfArea is reported;
  // (8, 8) was painted by the previous call.
  EXPECT_EQ(gr.DrawLines(Pen(kWhite, 1), outside, 4), OutOfArea);
  EXPECT_TRUE(Painted(g.bitmap()).count({8, 8}));
}

TEST(GraphicsShapes, BezierWithFourStepsIsFiveLines) {
  const PointT<int> control[] = {{2, 30}, {10, 2}, {40, 2}, {45, 30}};
  GuardedBitmap curve(PIX_FMT_RGBA32, 50, 40), lines(PIX_FMT_RGBA32, 50, 40);
  EXPECT_EQ(Graphics(curve.bitmap()).DrawBezier(Pen(kWhite, 1), control, 4), Ok);
  // B(t) per axis with the curve's coefficients, truncated.
  auto at = [&](double t) {
    auto axis = [&](double p0, double p1, double p2, double p3) {
      // These are the cubic's power-basis coefficients per axis; for x, c = 24, b = 66 and a =
      // -47, so at t = 0.5 x = int(-5.875 + 16.5 + 12 + 2) = 24.
      const double c = 3 * (p1 - p0), b = 3 * (p2 - p1) - c, a = p3 - p0 - c - b;
      return static_cast<int>(a * t * t * t + b * t * t + c * t + p0);
    };
    return PointT<int>(axis(2, 10, 40, 45), axis(30, 2, 2, 30));
  };
  // Repeating control[0] makes the first of the five lines a single point; the curve at t = 0.25,
  // 0.5 and 0.75 and the last control point follow.
  const PointT<int> path[] = {control[0], control[0], at(0.25), at(0.5), at(0.75), control[3]};
  Graphics gl(lines.bitmap());
  for (int i = 0; i < 5; ++i) gl.DrawLine(Pen(kWhite, 1), path[i], path[i + 1]);
  EXPECT_EQ(Painted(curve.bitmap()), Painted(lines.bitmap()));
  EXPECT_EQ(Graphics(curve.bitmap()).DrawBezier(Pen(kWhite, 1), nullptr, 4), InvalidParameter);
}

TEST(GraphicsShapes, EllipseOutlinePoints) {
  GuardedBitmap g(PIX_FMT_RGBA32, 12, 8);
  // The box 0, 0, 10, 6 spans x from 0 to 10 and y from 0 to 6 inclusive, so the outline maps onto
  // itself under x → 10 - x and y → 6 - y.
  EXPECT_EQ(Graphics(g.bitmap()).DrawEllipse(Pen(kWhite, 7), 0, 0, 10, 6), Ok);
  const auto px = Painted(g.bitmap());
  EXPECT_TRUE(px.count({5, 0}));  // top
  EXPECT_TRUE(px.count({5, 6}));  // bottom
  EXPECT_TRUE(px.count({0, 3}) && px.count({10, 3}));  // left and right ends of the middle row
  EXPECT_FALSE(px.count({5, 3}));  // the centre stays empty
  for (auto [x, y] : px) EXPECT_TRUE(px.count({10 - x, y}) && px.count({x, 6 - y})) << x << "," << y;
  // Huge and inverted ellipses stay inside the bitmap.
  EXPECT_EQ(Graphics(g.bitmap()).DrawEllipse(Pen(kWhite, 1), -1000, -1000, 2010, 2008), Ok);
  // Negative width and height, and INT32_MAX sizes, must also return Ok without touching the
  // guards.
  EXPECT_EQ(Graphics(g.bitmap()).DrawEllipse(Pen(kWhite, 1), 5, 5, -8, -9), Ok);
  EXPECT_EQ(Graphics(g.bitmap()).DrawEllipse(Pen(kWhite, 1), 0, 0, INT32_MAX, INT32_MAX), Ok);
  EXPECT_TRUE(g.GuardsIntact());
}

TEST(GraphicsShapes, FilledEllipseCoversItsOutline) {
  GuardedBitmap outline(PIX_FMT_RGBA32, 24, 16), filled(PIX_FMT_RGBA32, 24, 16);
  Graphics(outline.bitmap()).DrawEllipse(Pen(kWhite, 1), 2, 1, 18, 12);
  EXPECT_EQ(Graphics(filled.bitmap()).FillEllipse(SolidBrush(kWhite), 2, 1, 18, 12), Ok);
  const auto edge = Painted(outline.bitmap()), inside = Painted(filled.bitmap());
  // Every outline pixel must also be filled; the centre (11, 7) is (2 + 18 / 2, 1 + 12 / 2).
  for (auto p : edge) EXPECT_TRUE(inside.count(p)) << p.first << "," << p.second;
  EXPECT_TRUE(inside.count({11, 7}));  // the centre is filled
  EXPECT_FALSE(inside.count({2, 1}));  // the corner is not
  for (PixelFormat f : {PIX_FMT_YUV420P, PIX_FMT_YUV422, PIX_FMT_RGB24}) {
    GuardedBitmap g(f, 15, 9, 2);
    // In the other formats the box overhangs all four edges of the 15 × 9 bitmap.
    EXPECT_EQ(Graphics(g.bitmap()).FillEllipse(SolidBrush(kWhite), -3, -2, 21, 13), Ok);
    EXPECT_TRUE(g.GuardsIntact()) << f;
  }
}

TEST(GraphicsShapes, SpansOnEveryFormatStayInside) {
  for (PixelFormat f : {PIX_FMT_YUV420P, PIX_FMT_YUV422, PIX_FMT_RGB24, PIX_FMT_RGBA32}) {
    GuardedBitmap g(f, 13, 7, 4);
    Graphics gr(g.bitmap());
    // A half-transparent pen of width 5 draws a rectangle overhanging every edge, the fill runs
    // off the bottom-right corner, and the line sits on the last column, 12.
    const Pen pen(Color(AYUV, 128, 10, 20, 30), 5);
    gr.DrawRectangle(pen, -1, -1, 15, 9);
    gr.FillRectangle(SolidBrush(kWhite), 11, 5, 10, 10);
    gr.DrawLine(pen, 12, 0, 12, 6);
    EXPECT_TRUE(g.GuardsIntact()) << f;
  }
}

TEST(Graphics, AssignmentSharesTheBackEnd) {
  Bitmap a(PIX_FMT_RGBA32, 4, 4), b(PIX_FMT_RGBA32, 4, 4);
  std::fill_n(a.GetData(0), 64, 0);
  std::fill_n(b.GetData(0), 64, 0);
  {
    Graphics ga(a);
    Graphics gb(b);
    // After the assignment gb draws into a: pixel (1, 1), at byte 4 × 5, changes in a, while b
    // stays 0.
    gb = ga;
    gb.SetPixel(Pen(kWhite, 1), 1, 1);
  }  // both destroyed: the shared back end is released once
  EXPECT_EQ(a.GetData(0)[4 * 5], 255);
  EXPECT_EQ(b.GetData(0)[4 * 5], 0);
}

TEST(Pen, FieldsAndLastStatus) {
  Pen pen(kWhite, 2.5f);
  EXPECT_EQ(pen.GetWidth(), 2.5f);
  EXPECT_EQ(pen.GetAlignment(), PenAlignmentCenter);
  EXPECT_EQ(pen.GetLastStatus(), Ok);
  pen.SetWidth(4);
  pen.SetColor(Color(YUV, 1u));
  // The copy carries the width and colour that were set after construction.
  Pen copy(pen);
  EXPECT_EQ(copy.GetWidth(), 4.0f);
  EXPECT_EQ(copy.GetColor(), Color(YUV, 1u));
}

}  // namespace
}  // namespace brantel::imaging
