// Weave and the motion-adaptive deinterlacer: frame row order for both field
// parities, the motion thresholds and the score, planar chroma, and frames of
// odd widths and tiny heights with guard bytes around them. Every test runs
// once per processor path.
#include <gtest/gtest.h>

#include <vector>

#include "checkasm.h"
#include "test_convert_paths.h"
#include "vidora/deinterlace.h"

namespace brantel::vidora {
namespace {

using Bytes = std::vector<std::uint8_t>;
using DeinterlacePaths = ProcessorPathTest;

// A UYVY field of w x h filled by the caller, rows contiguous.
struct Field {
  int w, h;
  Bytes px;
  Field(int w_, int h_, std::uint8_t value = 0) : w(w_), h(h_), px(2 * w_ * h_, value) {}
  std::uint8_t* row(int r) { return px.data() + 2 * w * r; }
  const std::uint8_t* row(int r) const { return px.data() + 2 * w * r; }
};

Bytes Row(const checkasm::Buffer& frame, int rowBytes, int r) {
  return Bytes(frame.data() + rowBytes * r, frame.data() + rowBytes * (r + 1));
}
Bytes Row(const Field& f, int r) { return Bytes(f.row(r), f.row(r) + 2 * f.w); }

// A still picture (f1 = f3, f2 = f4): every interpolated row takes the other
// field, so the frame is a plain weave, in the order the parity says.
PATH_TEST(DeinterlacePaths, StillFieldsGiveAPlainWeave) {
  checkasm::Rng rng;
  for (int w : {4, 6, 36, 360}) {
    for (int h : {1, 2, 5}) {
      SCOPED_TRACE("field " + std::to_string(w) + "x" + std::to_string(h));
      Field f1(w, h), f2(w, h);
      rng.Fill(f1.px), rng.Fill(f2.px);
      for (bool top : {false, true}) {
        checkasm::Buffer frame(4 * w * h, 1);
        DeinterlaceFrame(frame.data(), f1.px.data(), f2.px.data(), f1.px.data(), f2.px.data(), top, w, h);
        ASSERT_TRUE(frame.CheckGuards());
        checkasm::Buffer woven(4 * w * h);
        if (top) WeaveFrame(woven.data(), f1.px.data(), f2.px.data(), w, h);
        else WeaveFrame(woven.data(), f2.px.data(), f1.px.data(), w, h);
        ASSERT_TRUE(checkasm::SameBytes(woven, frame)) << "topField " << top;
      }
    }
  }
}

// One pair of a 3-row field: f2 and f4 differ by `diff` at byte `at` of pair 1
// in the f2/f4 row used by interpolated row 0 (topField false: row 1). The
// pair is spatial (the average of f1 rows 0 and 1) when that counts as motion.
PATH_TEST(DeinterlacePaths, MotionThresholdsPerBytePosition) {
  struct Case {
    int at, diff;
    bool moved;
  };
  const Case cases[] = {
      {1, 17, false}, {1, 18, true}, {3, 18, true},   // luma: (|d| >> 1) > 8
      {0, 9, false},  {0, 10, true}, {2, 10, true},   // chroma: (|d| >> 1) > 4
      {1, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("byte " + std::to_string(c.at) + " difference " + std::to_string(c.diff));
    const int w = 8, h = 3;
    Field f1(w, h, 100), f2(w, h, 150), f4(w, h, 150);
    for (int i = 0; i < 2 * w; ++i) f1.row(1)[i] = 110;  // spatial average (100 + 110 + 1) >> 1 = 105
    f4.row(1)[4 + c.at] = static_cast<std::uint8_t>(150 + c.diff);
    checkasm::Buffer frame(4 * w * h);
    DeinterlaceFrame(frame.data(), f1.px.data(), f2.px.data(), f1.px.data(), f4.px.data(), false, w, h);
    const Bytes interp = Row(frame, 2 * w, 2);
    for (int i = 0; i < 2 * w; ++i) {
      int want = 150;  // temporal: (150 + 150 + 1) >> 1
      if (i == 4 + c.at) want = (300 + c.diff + 1) >> 1;
      if (c.moved && i / 4 == 1) want = 105;
      ASSERT_EQ(interp[i], want) << "byte " << i;
    }
  }
}

// f2/f4 still: temporal unless f1 moved against f3 on both of its lines.
PATH_TEST(DeinterlacePaths, ScoreNeedsOtherFieldStillAndOneKeptLineStill) {
  struct Case {
    bool line0Moved, line1Moved, otherMoved;
    bool temporal;
  };
  const Case cases[] = {
      {false, false, false, true}, {true, false, false, true}, {false, true, false, true},
      {true, true, false, false},  {false, false, true, false},
  };
  for (const Case& c : cases) {
    const int w = 4, h = 2;
    Field f1(w, h, 60), f3(w, h, 60), f2(w, h, 200), f4(w, h, 200);
    if (c.line0Moved) f3.row(0)[1] = 90;
    if (c.line1Moved) f3.row(1)[3] = 90;
    if (c.otherMoved) f4.row(0)[1] = 230;  // topField true uses f2/f4 row 0
    checkasm::Buffer frame(4 * w * h);
    DeinterlaceFrame(frame.data(), f1.px.data(), f2.px.data(), f3.px.data(), f4.px.data(), true, w, h);
    const Bytes interp = Row(frame, 2 * w, 1);
    const int want = c.temporal ? 200 : 60;
    EXPECT_EQ(interp[0], want) << c.line0Moved << c.line1Moved << c.otherMoved;
    EXPECT_EQ(Row(frame, 2 * w, 3), Row(f2, 1)) << "last frame row is f2's last row";
  }
}

// Planar: the same per plane, luma rows of width bytes, chroma of width / 2
// with fieldHeight / 2 rows; an odd field height leaves the last chroma row
// of the frame alone instead of reading past the field.
PATH_TEST(DeinterlacePaths, PlanarPerPlane) {
  checkasm::Rng rng;
  for (int h : {2, 3, 6, 7}) {
    SCOPED_TRACE("field height " + std::to_string(h));
    const int w = 40, cw = 20, ch = h / 2;
    std::vector<checkasm::Buffer> y, u, v;
    for (int f = 0; f < 4; ++f) {
      y.emplace_back(w * h), u.emplace_back(cw * ch), v.emplace_back(cw * ch);
      rng.Fill(y.back().span()), rng.Fill(u.back().span()), rng.Fill(v.back().span());
    }
    checkasm::Buffer dY(2 * w * h), dU(cw * h), dV(cw * h);
    dU.Set(0xEE), dV.Set(0xEE);
    DeinterlaceFramePlanar(dY.data(), dU.data(), dV.data(), y[0].data(), u[0].data(), v[0].data(), y[1].data(),
                           u[1].data(), v[1].data(), y[2].data(), u[2].data(), v[2].data(), y[3].data(), u[3].data(),
                           v[3].data(), false, w, h);
    ASSERT_TRUE(dY.CheckGuards());
    ASSERT_TRUE(dU.CheckGuards());
    ASSERT_TRUE(dV.CheckGuards());
    // Each plane equals the packed deinterlacer run on that plane alone
    // (a row of n bytes is a UYVY row of n / 2 pixels).
    auto plane = [](const std::vector<checkasm::Buffer>& f, checkasm::Buffer& want, int rowBytes, int rows) {
      DeinterlaceFrame(want.data(), f[0].data(), f[1].data(), f[2].data(), f[3].data(), false, rowBytes / 2, rows);
    };
    checkasm::Buffer wY(2 * w * h), wU(cw * h), wV(cw * h);
    wU.Set(0xEE), wV.Set(0xEE);
    plane(y, wY, w, h), plane(u, wU, cw, ch), plane(v, wV, cw, ch);
    EXPECT_TRUE(checkasm::SameBytes(wY, dY));
    EXPECT_TRUE(checkasm::SameBytes(wU, dU));
    EXPECT_TRUE(checkasm::SameBytes(wV, dV));
    if (h % 2) {
      EXPECT_EQ(dU[cw * (h - 1)], 0xEE) << "odd height: last chroma row untouched";
    }
  }
}

PATH_TEST(DeinterlacePaths, WeaveRowsAndChroma) {
  const int w = 16, h = 2, cw = 8;
  Bytes aY(w * h, 1), bY(w * h, 2), aU(cw, 10), bU(cw, 11), aV(cw, 20), bV(cw, 40);
  aY[w] = 3, bY[w] = 4;
  checkasm::Buffer dY(2 * w * h), dU(cw * h), dV(cw * h);
  WeaveFramePlanar(dY.data(), dU.data(), dV.data(), aY.data(), aU.data(), aV.data(), bY.data(), bU.data(), bV.data(),
                   w, h);
  EXPECT_EQ(dY[0], 1);
  EXPECT_EQ(dY[w], 2);
  EXPECT_EQ(dY[2 * w], 3);
  EXPECT_EQ(dY[3 * w], 4);
  for (int i = 0; i < cw * h; ++i) {
    ASSERT_EQ(dU[i], 11) << "(10 + 11 + 1) >> 1";
    ASSERT_EQ(dV[i], 30);
  }
  ASSERT_TRUE(dU.CheckGuards());
  // The fast form takes field a's chroma and does not read b's.
  WeaveFramePlanarFast(dY.data(), dU.data(), dV.data(), aY.data(), aU.data(), aV.data(), bY.data(), nullptr, nullptr,
                       w, h);
  for (int i = 0; i < cw * h; ++i) {
    ASSERT_EQ(dU[i], 10);
    ASSERT_EQ(dV[i], 20);
  }

  Field fa(6, 3, 0), fb(6, 3, 0);
  for (int r = 0; r < 3; ++r) fa.row(r)[0] = static_cast<std::uint8_t>(r), fb.row(r)[0] = static_cast<std::uint8_t>(100 + r);
  checkasm::Buffer frame(2 * 6 * 6, 3);
  WeaveFrame(frame.data(), fa.px.data(), fb.px.data(), 6, 3);
  ASSERT_TRUE(frame.CheckGuards());
  for (int r = 0; r < 6; ++r) EXPECT_EQ(frame[12 * r], r % 2 ? 100 + r / 2 : r / 2);
}

INSTANTIATE_PATHS(DeinterlacePaths);

}  // namespace
}  // namespace brantel::vidora
