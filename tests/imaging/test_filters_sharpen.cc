// Sharpening: the weights, hand-worked neighbourhoods (byte averages, the
// chroma byte in the low bits, separate rounding), the copied borders, the
// processor gate of the UYVY forms, in-place use and the rectangle form.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "filters/sharpen_kernels.h"
#include "test_filters_support.h"
#include "vidora/filters.h"

namespace {

using filters_test::Bytes;
using filters_test::FlatUyvy;
using filters_test::LumaAt;
using filters_test::ScopedMmxExt;

// Fills 2 * w * h bytes from a seeded generator, so each test sees the same picture on every run.
// The planar tests read these bytes as a luma plane of that size.
Bytes RandomUyvy(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes p(2L * w * h);
  for (auto& v : p) v = static_cast<std::uint8_t>(rng());
  return p;
}

// The center weight keeps a fixed 256 and adds a part that grows with the value: 2048 at 100 and
// 757 at 37. The diagonal and direct weights shrink in the same way, from 1433 and 2662 to 530 and
// 985.
TEST(SharpenWeights, FollowTheValue) {
  auto w100 = brantel::vidora::SharpenWeightsFor(100);
  EXPECT_EQ(w100.center, 2304);
  EXPECT_EQ(w100.diagonal, 1433);
  EXPECT_EQ(w100.direct, 2662);
  auto w37 = brantel::vidora::SharpenWeightsFor(37);
  EXPECT_EQ(w37.center, 256 + 757);
  EXPECT_EQ(w37.diagonal, 530);
  EXPECT_EQ(w37.direct, 985);
}

// Luma 100 stays 100 but 200 comes out as 201 inside the border. A flat picture is therefore not
// always left as it was; the result depends on the level.
TEST(SharpenFilter, FlatPicturesGainFromTheChromaBits) {
  ScopedMmxExt ext(true);
  struct Case {
    std::uint8_t luma, expected;
  } cases[] = {{100, 100}, {200, 201}};
  for (const Case& c : cases) {
    const int w = 16, h = 4;
    Bytes src = FlatUyvy(w, h, c.luma), dst(src.size(), 0);
    SharpenFilter(src.data(), w, h, dst.data(), 100);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The first and last rows and the four outermost columns on each side are copied from the
        // source, not sharpened.
        const bool border = y == 0 || y == h - 1 || x < 4 || x >= w - 4;
        ASSERT_EQ(LumaAt(dst, w, x, y), border ? c.luma : c.expected) << x << "," << y;
        // The chroma byte of every pixel is passed through unchanged.
        ASSERT_EQ(dst[2 * (y * w + x)], 128);
      }
  }
}

// One bright pixel (200) in a field of 100 with chroma 128, value 100.
TEST(SharpenFilter, BrightPixelNeighbourhood) {
  ScopedMmxExt ext(true);
  const int w = 16, h = 7, cx = 7, cy = 3;
  Bytes src = FlatUyvy(w, h, 100);
  src[2 * (cy * w + cx) + 1] = 200;
  Bytes dst(src.size());
  SharpenFilter(src.data(), w, h, dst.data(), 100);
  // The center's 1804 - 804 = 1000 lies above the byte range and saturates at 255.
  EXPECT_EQ(LumaAt(dst, w, cx, cy), 255);          // 1804 - 804
  // A direct neighbour's 904 - 934 is negative and clamps to 0, while a diagonal one below keeps
  // 904 - 874 = 30.
  EXPECT_EQ(LumaAt(dst, w, cx - 1, cy), 0);        // direct neighbour: 904 - 934
  EXPECT_EQ(LumaAt(dst, w, cx + 1, cy), 0);
  EXPECT_EQ(LumaAt(dst, w, cx, cy - 1), 0);
  EXPECT_EQ(LumaAt(dst, w, cx - 1, cy - 1), 30);   // diagonal neighbour: 904 - 874
  EXPECT_EQ(LumaAt(dst, w, cx + 1, cy + 1), 30);
  // Two columns away lies outside the 3 x 3 neighbourhood, so the flat 100 stays.
  EXPECT_EQ(LumaAt(dst, w, cx + 2, cy), 100);      // outside the neighbourhood
}

TEST(SharpenFilter, CopiesWithoutMmxExtensionsOrWithoutValue) {
  const int w = 20, h = 6;
  const Bytes src = RandomUyvy(w, h, 5);
  // Each case must copy the source byte for byte: no MMX extensions, a value of 0, and a negative
  // value.
  for (auto [ext, value] : {std::pair{false, 100}, {true, 0}, {true, -5}}) {
    ScopedMmxExt scoped(ext);
    Bytes dst(src.size(), 0);
    SharpenFilter(src.data(), w, h, dst.data(), value);
    EXPECT_EQ(dst, src);
  }
}

TEST(SharpenFilter, InPlaceEqualsSeparateDestination) {
  ScopedMmxExt ext(true);
  // The sizes include odd widths and pictures so small, such as 3 x 2, that the copied border
  // covers every pixel. Writing the result over the source must match a separate destination.
  for (auto [w, h] : {std::pair{64, 9}, {9, 3}, {37, 4}, {8, 8}, {3, 2}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    const Bytes src = RandomUyvy(w, h, 6);
    Bytes dst(src.size()), inPlace = src;
    SharpenFilter(src.data(), w, h, dst.data(), 63);
    SharpenFilter(inPlace.data(), w, h, inPlace.data(), 63);
    EXPECT_EQ(inPlace, dst);
  }
}

TEST(RectSharpenFilter, SelectionTakesTheSharpenedPixels) {
  ScopedMmxExt ext(true);
  const int w = 32, h = 10;
  const Bytes original = RandomUyvy(w, h, 7);
  Bytes whole(original.size());
  SharpenFilter(original.data(), w, h, whole.data(), 80);
  // The rectangles are an interior area, one reaching past every edge, one on the last row and one
  // on the last column. Right and bottom are exclusive, as the inside test below shows.
  for (const RECT& r : {RECT{5, 2, 19, 7}, RECT{-3, -3, 40, 40}, RECT{0, 9, 3, 10}, RECT{31, 0, 32, 1}}) {
    SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    Bytes p = original, work(original.size(), 0);
    RectSharpenFilter(p.data(), w, h, work.data(), 80, &r);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        const std::size_t i = 2 * (y * w + x);
        // Inside the rectangle, luma must equal the whole-picture result, so pixels at the
        // rectangle's edge see the same neighbours as in the whole picture. Outside it the
        // original stays.
        ASSERT_EQ(p[i + 1], inside ? whole[i + 1] : original[i + 1]) << x << "," << y;
        // Chroma never changes, even inside the rectangle.
        ASSERT_EQ(p[i], original[i]);
      }
  }
  // Without the MMX extensions nothing happens.
  ScopedMmxExt off(false);
  Bytes p = original, work(original.size());
  RECT all{0, 0, w, h};
  // Unlike SharpenFilter, which copies in this case, the rectangle form leaves the picture as it
  // was.
  RectSharpenFilter(p.data(), w, h, work.data(), 80, &all);
  EXPECT_EQ(p, original);
}

TEST(SharpenFilterPlanar, NeighboursTwoPixelsAwayAndWordsWithoutChroma) {
  const int w = 16, h = 5;
  Bytes y(w * h, 100), out(w * h, 0);
  // Null U and V pointers on both the source and the destination side are accepted for a luma-only
  // plane.
  SharpenFilterPlanar(y.data(), nullptr, nullptr, w, h, out.data(), nullptr, nullptr, 100);
  // A flat 100 plane: c = 900, n = (559 + 1039 + 1) >> 1 = 799.
  EXPECT_EQ(out[2 * w + 6], 101);
  // Column 2 lies in the four copied columns at the left edge. The last row, checked next, is
  // copied too.
  EXPECT_EQ(out[2 * w + 2], 100);  // first 4 pixels copied
  EXPECT_EQ(out[w * (h - 1) + 8], 100);

  // A bright pixel at column 8 shows that the planar kernel's horizontal neighbours sit two
  // columns away: column 7 keeps the flat 101 and column 6 drops below it.
  y[2 * w + 8] = 200;
  SharpenFilterPlanar(y.data(), nullptr, nullptr, w, h, out.data(), nullptr, nullptr, 100);
  EXPECT_EQ(out[2 * w + 7], 101);  // one pixel away: not a neighbour
  EXPECT_LT(out[2 * w + 6], 101);  // two pixels away: a direct neighbour
  EXPECT_EQ(out[2 * w + 8], 255);
}

TEST(SharpenFilterPlanar, CopiesChromaPairsAndIgnoresTheProcessor) {
  const int w = 20, h = 6;
  const Bytes ySrc = RandomUyvy(w, h / 2, 8);  // w * h bytes
  const Bytes u(30, 3), v(30, 4);  // (w/2) x (h/2)
  Bytes a(w * h), b(w * h), uOut(30, 0), vOut(30, 0);
  {
    ScopedMmxExt ext(true);
    // Each call passes only one chroma destination and leaves the other null. The luma results
    // with and without MMX extensions must agree.
    SharpenFilterPlanar(ySrc.data(), u.data(), v.data(), w, h, a.data(), uOut.data(), nullptr, 40);
  }
  {
    ScopedMmxExt ext(false);
    SharpenFilterPlanar(ySrc.data(), u.data(), v.data(), w, h, b.data(), nullptr, vOut.data(), 40);
  }
  EXPECT_EQ(a, b);
  EXPECT_EQ(uOut, Bytes(30, 3));  // U pair given
  EXPECT_EQ(vOut, Bytes(30, 4));  // V pair given
  SharpenFilterPlanar(ySrc.data(), u.data(), v.data(), w, h, b.data(), nullptr, nullptr, 0);
  EXPECT_EQ(b, ySrc);  // value 0 copies
}

TEST(SharpenFilterPlanar, InPlaceFormMatchesTheCopyingForm) {
  const int w = 33, h = 7;
  const Bytes original = RandomUyvy(w, h, 9);
  // The luma plane is the first w * h random bytes, with an odd width of 33.
  Bytes y(original.begin(), original.begin() + w * h), expected(w * h);
  Bytes u(64, 1), v(64, 2);
  SharpenFilterPlanar(y.data(), nullptr, nullptr, w, h, expected.data(), nullptr, nullptr, 77);
  // The form without destination arguments sharpens in place. It must give the copying form's
  // result and leave both chroma planes as they were.
  SharpenFilterPlanar(y.data(), u.data(), v.data(), w, h, 77);
  EXPECT_EQ(y, expected);
  EXPECT_EQ(u, Bytes(64, 1));
  Bytes same = y;
  // Value 0 in place leaves the plane unchanged.
  SharpenFilterPlanar(same.data(), u.data(), v.data(), w, h, 0);
  EXPECT_EQ(same, y);
}

}  // namespace

namespace {

// BRANTEL_CPU=plain, read when the process starts, selects the plain results
// and the plain kernels without any test hook.
TEST(PlainProcessorDeathTest, BrantelCpuPlainSelectsPlainResults) {
  // The threadsafe style starts the child by running the test binary again, so the variable set
  // next is already present when that new process starts and reads it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("BRANTEL_CPU", "plain", 1);
  // This runs in the child. It exits with 0 only if a luma-200 picture at value 100 comes out as
  // an exact copy and the reported kernel set is the plain one.
  auto run = [] {
    const int w = 16, h = 4;
    Bytes src = FlatUyvy(w, h, 200), dst(src.size(), 0);
    SharpenFilter(src.data(), w, h, dst.data(), 100);
    const bool copied = dst == src;
    const bool plainKernels = brantel::ProcessKernelIsa() == brantel::KernelIsa::kPlain;
    std::exit(copied && plainKernels ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  // The variable is removed so it does not reach death-test children started later in this
  // process.
  unsetenv("BRANTEL_CPU");
}

}  // namespace
