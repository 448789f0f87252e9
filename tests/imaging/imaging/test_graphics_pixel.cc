// Reading and writing single pixels through Graphics: bounds, formats,
// blending, and the chroma samples each format shares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "brantel/imaging/graphics.h"
#include "brantel/imaging/graphics_bitmap.h"
#include "guarded_bitmap.h"

namespace brantel::imaging {
namespace {

using testing::GuardedBitmap;

// Runs fn and checks the message of an exception of type E; returning without throwing is a
// failure, and an exception of another type is not caught here.
template <typename E>
void ExpectThrowText(const std::function<void()>& fn, const char* text) {
  try {
    fn();
    ADD_FAILURE() << "no exception";
  } catch (const E& e) {
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(GraphicsPixel, GetPixelRefusesOutsidePointsAndBgr) {
  Bitmap rgba(PIX_FMT_RGBA32, 8, 4), bgr(PIX_FMT_BGR24, 8, 4);
  Graphics g(rgba), gb(bgr);
  // An x equal to the width 8 or a y equal to the height 4 is already outside, just like the
  // negative coordinates.
  for (PointT<int> p : {PointT<int>(8, 0), PointT<int>(-1, 0), PointT<int>(0, 4), PointT<int>(0, -1)})
    ExpectThrowText<std::range_error>([&] { g.GetPixel(p); }, "Coordinates outside destination area");
  ExpectThrowText<std::domain_error>([&] { gb.GetPixel(1, 1); }, "Operation not implemented for this pixelformat");
}

TEST(GraphicsPixel, GetPixelByFormat) {
  Bitmap planar(PIX_FMT_YUV420P, 8, 4), packed(PIX_FMT_YUV422, 8, 2), rgb(PIX_FMT_RGB24, 4, 1),
      rgba(PIX_FMT_RGBA32, 4, 1);
  // The luma of pixel (5, 3) sits at 3 × 8 + 5, and its chroma at row 1, column 2 of the 4-wide
  // chroma planes, since 5 / 2 = 2 and 3 / 2 = 1.
  planar.GetData(0)[3 * 8 + 5] = 10;
  planar.GetData(1)[1 * 4 + 2] = 20;
  planar.GetData(2)[1 * 4 + 2] = 30;
  const std::uint8_t pair[] = {1, 2, 3, 4};
  // Row 1 of the packed bitmap starts at byte 16 (8 pixels × 2 bytes) and pair 1 at +4, laid out
  // as U, Y0, V, Y1; pixels 2 and 3 share U 1 and V 3.
  std::memcpy(packed.GetData(0) + 16 + 4, pair, 4);
  const std::uint8_t bgr[] = {7, 8, 9};
  std::memcpy(rgb.GetData(0) + 3, bgr, 3);
  const std::uint8_t bgra[] = {7, 8, 9, 10};
  std::memcpy(rgba.GetData(0) + 4, bgra, 4);
  EXPECT_EQ(Graphics(planar).GetPixel(5, 3), Color(YUV, 255, 10, 20, 30));
  EXPECT_EQ(Graphics(packed).GetPixel(2, 1), Color(YUV, 255, 2, 1, 3));
  EXPECT_EQ(Graphics(packed).GetPixel(3, 1), Color(YUV, 255, 4, 1, 3));
  // Bytes are stored as blue, green, red, with alpha as the fourth byte in RGBA32.
  EXPECT_EQ(Graphics(rgb).GetPixel(1, 0), Color(RGB, 255, 9, 8, 7));
  EXPECT_EQ(Graphics(rgba).GetPixel(1, 0), Color(ARGB, 10, 9, 8, 7));
}

TEST(GraphicsPixel, SetPixelStatuses) {
  Bitmap rgba(PIX_FMT_RGBA32, 4, 4), bgr(PIX_FMT_BGR24, 4, 4);
  GuardedBitmap rgb(PIX_FMT_RGB24, 4, 4, 4, 0x33);
  const Pen pen(Color(RGB, 0xFF112233u), 1);
  EXPECT_EQ(Graphics(rgba).SetPixel(pen, -1, 0), OutOfBounds);
  EXPECT_EQ(Graphics(rgba).SetPixel(pen, 0, 4), OutOfBounds);
  EXPECT_EQ(Graphics(bgr).SetPixel(pen, 0, 0), FormatMismatch);
  EXPECT_EQ(Graphics(rgb.bitmap()).SetPixel(pen, 1, 1), Ok);
  EXPECT_EQ(Graphics(rgb.bitmap()).GetPixel(1, 1), Color(RGB, 255, 0x33, 0x33, 0x33));
  EXPECT_TRUE(rgb.GuardsIntact());

  std::fill_n(rgba.GetData(0), 64, 0x44);
  EXPECT_EQ(Graphics(rgba).SetPixel(Pen(Color(ARGB, 0x00FFFFFFu), 1), 1, 1), Ok);  // alpha 0: nothing
  EXPECT_EQ(std::count(rgba.GetData(0), rgba.GetData(0) + 64, 0x44), 64);
}

TEST(GraphicsPixel, BlendingBelowFullAlpha) {
  Bitmap planar(PIX_FMT_YUV420P, 4, 4);
  std::fill_n(planar.GetData(0), 16, 0);
  std::fill_n(planar.GetData(1), 4, 0);
  std::fill_n(planar.GetData(2), 4, 0);
  Graphics(planar).SetPixel(Pen(Color(AYUV, 127, 200, 100, 50), 1), 1, 1);
  EXPECT_EQ(planar.GetData(0)[5], 100);  // 200 * 128 >> 8
  // Pixel (1, 1) lies in chroma block (0, 0): U becomes 100 × 128 >> 8 = 50 and V becomes 50 × 128
  // >> 8 = 25, while neighbour (0, 1) at luma index 4 keeps 0.
  EXPECT_EQ(planar.GetData(1)[0], 50);
  EXPECT_EQ(planar.GetData(2)[0], 25);
  EXPECT_EQ(planar.GetData(0)[4], 0);

  Bitmap rgba(PIX_FMT_RGBA32, 2, 1);
  const std::uint8_t px[] = {0, 0, 0, 255, 10, 20, 30, 40};
  std::memcpy(rgba.GetData(0), px, 8);
  Graphics(rgba).SetPixel(Pen(Color(ARGB, 128, 200, 0, 0), 1), 0, 0);
  EXPECT_EQ(rgba.GetData(0)[2], 100);  // red 200 at alpha 128 over 0
  EXPECT_EQ(rgba.GetData(0)[3], 254);  // 255 * 255 >> 8
  // A full-alpha pen overwrites blue, green and red directly, without blending.
  Graphics(rgba).SetPixel(Pen(Color(RGB, 255, 1, 2, 3), 1), 1, 0);
  const std::uint8_t replaced[] = {3, 2, 1, 40};  // full alpha keeps the fourth byte
  EXPECT_EQ(0, std::memcmp(rgba.GetData(0) + 4, replaced, 4));
}

TEST(GraphicsPixel, PackedOddPixelChangesItsLumaAndThePairChroma) {
  Bitmap packed(PIX_FMT_YUV422, 4, 1);
  std::fill_n(packed.GetData(0), 8, 0x10);
  // Odd pixel 1 writes its luma into Y1 at byte 3 and the pair's U and V at bytes 0 and 2; Y0 and
  // the whole second pair stay 0x10.
  Graphics(packed).SetPixel(Pen(Color(YUV, 255, 0xA0, 0xB0, 0xC0), 1), 1, 0);
  const std::uint8_t expected[] = {0xB0, 0x10, 0xC0, 0xA0, 0x10, 0x10, 0x10, 0x10};
  EXPECT_EQ(0, std::memcmp(packed.GetData(0), expected, 8));
}

TEST(GraphicsPixel, ColoursAreBroughtIntoTheBitmapModel) {
  Bitmap planar(PIX_FMT_YUV420P, 2, 2), rgba(PIX_FMT_RGBA32, 1, 1);
  struct Case {
    Color pen;
    Color yuv;   // read back from the planar bitmap
    Color argb;  // read back from the RGBA bitmap
  };
  // The BGR and VUY pens list the same colours in reversed order, so they read back as the same
  // YUV; converting red to YUV and back gives 254, not 255.
  const Case cases[] = {
      {Color(RGB, 255, 255, 0, 0), Color(YUV, 255, 76, 84, 255), Color(ARGB, 255, 255, 0, 0)},
      {Color(BGR, 255, 0, 0, 255), Color(YUV, 255, 76, 84, 255), Color(ARGB, 255, 255, 0, 0)},
      {Color(VUY, 255, 255, 84, 76), Color(YUV, 255, 76, 84, 255), Color(ARGB, 255, 254, 0, 0)},
      {Color(YUV, 255, 255, 128, 128), Color(YUV, 255, 255, 128, 128), Color(ARGB, 255, 255, 255, 255)},
  };
  for (const Case& k : cases) {
    Graphics(planar).SetPixel(Pen(k.pen, 1), 0, 0);
    EXPECT_EQ(Graphics(planar).GetPixel(0, 0), k.yuv) << k.pen.GetColorSpace();
    // A full-alpha pen keeps the fourth byte, so that byte is set to 255 before each write for the
    // read-back alpha to be 255.
    rgba.GetData(0)[3] = 255;
    Graphics(rgba).SetPixel(Pen(k.pen, 1), 0, 0);
    EXPECT_EQ(Graphics(rgba).GetPixel(0, 0), k.argb) << k.pen.GetColorSpace();
  }
}

TEST(GraphicsPixel, OddSizedPlanarBitmapsKeepChromaInsideItsPlanes) {
  // A 5 × 3 bitmap has an odd last column and an odd last row; writing every pixel, including (4,
  // 2), must keep chroma writes inside the guarded planes.
  GuardedBitmap g(PIX_FMT_YUV420P, 5, 3, 0, 0);
  Graphics gr(g.bitmap());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(gr.SetPixel(Pen(Color(YUV, 255, 9, 9, 9), 1), x, y), Ok);
  EXPECT_TRUE(g.GuardsIntact());
  EXPECT_EQ(gr.GetPixel(4, 2).GetComponent(1), 9);
}

}  // namespace
}  // namespace brantel::imaging
