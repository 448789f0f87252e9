// The planar convolution: box blur with clamped borders, the rectangle, passes
// that work in place, the chroma area and the plane mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "test_filters_support.h"
#include "vidora/filters.h"

namespace {

using filters_test::Bytes;

Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

const float kOnes[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
const float kIdentity[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};

// The 3 x 3 mean with edge samples repeated, in integers.
int BoxSum(const Bytes& p, int w, int h, int x, int y) {
  int sum = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) sum += p[std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1)];
  return sum;
}

TEST(ConvolvePlanarImg, NormalisedOnesAreABoxBlurWithClampedBorders) {
  const int w = 19, h = 11;
  const Bytes y = Random(w * h, 11);
  Bytes out(w * h, 0);
  EXPECT_EQ(DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, w, h, out.data(), nullptr, nullptr, kOnes, 1,
                                  RECT{0, 0, 0, 0}, 1, 1, true),
            0);
  for (int yy = 0; yy < h; ++yy)
    for (int x = 0; x < w; ++x) {
      // Single-precision ninths may land just below an exact multiple.
      const int sum = BoxSum(y, w, h, x, yy);
      const int got = out[yy * w + x];
      ASSERT_TRUE(got == sum / 9 || (sum % 9 == 0 && got == sum / 9 - 1)) << x << "," << yy << " sum " << sum;
    }
}

TEST(ConvolvePlanarImg, FlatPlaneKeepsItsLevelAndWeightsClamp) {
  const int w = 8, h = 6;
  const Bytes y(w * h, 90);
  Bytes out(w * h, 0);
  const float doubling[9] = {0, 0, 0, 0, 2, 0, 0, 0, 0};
  DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, w, h, out.data(), nullptr, nullptr, doubling, 1, RECT{}, 1, 1,
                        false);
  EXPECT_EQ(out, Bytes(w * h, 180));
  const float negative[1] = {-1};
  DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, w, h, out.data(), nullptr, nullptr, negative, 0, RECT{}, 1, 1,
                        false);
  EXPECT_EQ(out, Bytes(w * h, 0));
  const float over[9] = {0, 0, 0, 0, 3, 0, 0, 0, 0};
  DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, w, h, out.data(), nullptr, nullptr, over, 1, RECT{}, 1, 1, false);
  EXPECT_EQ(out, Bytes(w * h, 255));
}

TEST(ConvolvePlanarImg, RectangleLimitsTheWrittenPixels) {
  const int w = 12, h = 8;
  const Bytes y = Random(w * h, 12);
  Bytes out(w * h, 7);
  DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, w, h, out.data(), nullptr, nullptr, kIdentity, 1,
                        RECT{2, 3, 9, 20}, 1, 1, false);
  for (int yy = 0; yy < h; ++yy)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= 2 && x < 9 && yy >= 3;
      ASSERT_EQ(out[yy * w + x], inside ? y[yy * w + x] : 7) << x << "," << yy;
    }
}

TEST(ConvolvePlanarImg, LaterPassesWorkInPlace) {
  // A right-shift kernel (weight on the left neighbour): in place, each pass
  // reads the values it has just written, so the first column spreads along
  // the whole row in one pass.
  const int w = 6, h = 1;
  const Bytes y = {10, 20, 30, 40, 50, 60};
  const float left[9] = {0, 0, 0, 1, 0, 0, 0, 0, 0};
  Bytes once(w, 0), twice(w, 0);
  DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, w, h, once.data(), nullptr, nullptr, left, 1, RECT{}, 1, 1, false);
  EXPECT_EQ(once, (Bytes{10, 10, 20, 30, 40, 50}));
  DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, w, h, twice.data(), nullptr, nullptr, left, 1, RECT{}, 2, 1,
                        false);
  EXPECT_EQ(twice, Bytes(w, 10));
}

TEST(ConvolvePlanarImg, ChromaAreaAndPlaneMask) {
  // 8 x 8: chroma 4 x 4; with the whole picture, chroma rows 0..2 and
  // columns 0..3 are written, samples clamped to row 2.
  const int w = 8, h = 8;
  const Bytes y(w * h, 50), u = Random(16, 13), v = Random(16, 14);
  Bytes yOut(w * h, 1), uOut(16, 1), vOut(16, 1);
  const float down[9] = {0, 0, 0, 0, 0, 0, 0, 1, 0};  // the sample below
  DLL_ConvolvePlanarImg(y.data(), u.data(), v.data(), w, h, yOut.data(), uOut.data(), vOut.data(), down, 1, RECT{}, 1,
                        2, false);
  EXPECT_EQ(yOut, Bytes(w * h, 1));  // luma bit clear
  EXPECT_EQ(vOut, Bytes(16, 1));     // V bit clear
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const int expected = row == 3 ? 1 : u[std::min(row + 1, 2) * 4 + col];
      ASSERT_EQ(uOut[row * 4 + col], expected) << row << "," << col;
    }
}

TEST(ConvolvePlanarImg, BadArgumentsChangeNothing) {
  Bytes y(16, 3), out(16, 9);
  EXPECT_EQ(DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, 4, 4, out.data(), nullptr, nullptr, nullptr, 1, RECT{}, 1,
                                  1, true),
            0);
  EXPECT_EQ(DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, 4, 4, out.data(), nullptr, nullptr, kOnes, -1, RECT{}, 1,
                                  1, true),
            0);
  EXPECT_EQ(DLL_ConvolvePlanarImg(y.data(), nullptr, nullptr, 4, 4, nullptr, nullptr, nullptr, kOnes, 1, RECT{}, 1, 7,
                                  true),
            0);
  EXPECT_EQ(out, Bytes(16, 9));
}

}  // namespace
