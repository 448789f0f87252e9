// The bitmap overlay: colour conversion, the key colour on either pixel of a
// pair, bit depths, bitmaps with and without addressable bits, bottom-up
// rows and clipping at the picture's edges.
#include <gtest/gtest.h>

#include <cstring>

#include "checkasm.h"
#include "test_filters_support.h"
#include "vidora/mask.h"
#include "winapi/gdi.h"

namespace {

using filters_test::Bytes;
using filters_test::FlatUyvy;

struct Rgb {
  std::uint8_t r, g, b;
};

// A bitmap of `pixels` (row by row) at the given depth; `addressable` picks a
// DIB-like bitmap, else one whose bits are fetched with GetBitmapBits.
HBITMAP MakeBitmap(int width, int height, int bits, bool addressable, const std::vector<Rgb>& pixels) {
  HBITMAP h = addressable ? winapi::CreateDibBitmap(width, height, bits) : CreateBitmap(width, height, 1, bits, nullptr);
  BITMAP bm;
  GetObjectA(h, sizeof bm, &bm);
  Bytes rows(static_cast<std::size_t>(bm.bmWidthBytes) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = rows.data() + y * bm.bmWidthBytes + x * bits / 8;
      const Rgb& c = pixels[y * width + x];
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  if (addressable) std::memcpy(bm.bmBits, rows.data(), rows.size());
  else SetBitmapBits(h, static_cast<DWORD>(rows.size()), rows.data());
  return h;
}

TEST(PrintBitmapOverYUV, ConvertsPairsAndHonoursTheKeyColour) {
  // Pairs: red-red, white-white, key-red (first keyed), red-key (second keyed).
  const Rgb red{255, 0, 0}, white{255, 255, 255}, key{0, 255, 0};
  const std::vector<Rgb> row = {red, red, white, white, key, red, red, key};
  for (int bits : {24, 32}) {
    for (bool addressable : {true, false}) {
      SCOPED_TRACE(::testing::Message() << bits << (addressable ? " addressable" : " fetched"));
      HBITMAP h = MakeBitmap(8, 1, bits, addressable, row);
      Bytes p = FlatUyvy(8, 1, 33, 44, 55);
      DLL_PrintBitmapOverYUV(p.data(), 8, 1, h, 0, 0, key.r, key.g, key.b, false);
      const Bytes expected = {84, 76, 255, 76, 128, 254, 128, 254, 44, 33, 55, 33, 44, 33, 55, 33};
      EXPECT_EQ(p, expected);
      DeleteObject(h);
    }
  }
}

TEST(PrintBitmapOverYUV, OtherDepthsAndBadHandlesDrawNothing) {
  const Bytes original = FlatUyvy(8, 2, 33);
  for (int bits : {16, 8, 1}) {
    HBITMAP h = CreateBitmap(8, 2, 1, bits, nullptr);
    Bytes p = original;
    DLL_PrintBitmapOverYUV(p.data(), 8, 2, h, 0, 0, 1, 2, 3, false);
    EXPECT_EQ(p, original) << bits;
    DeleteObject(h);
  }
  HBITMAP gone = winapi::CreateDibBitmap(4, 4, 32);
  DeleteObject(gone);
  Bytes p = original;
  DLL_PrintBitmapOverYUV(p.data(), 8, 2, gone, 0, 0, 1, 2, 3, false);
  EXPECT_EQ(p, original);
}

TEST(PrintBitmapOverYUV, BottomUpRowsAndOddX) {
  // Two rows: black then white, drawn at x = 3 (made 2) and y = 1.
  const Rgb black{0, 0, 0}, white{255, 255, 255};
  HBITMAP h = MakeBitmap(2, 2, 32, true, {black, black, white, white});
  for (bool bottomUp : {false, true}) {
    Bytes p = FlatUyvy(6, 4, 100);
    DLL_PrintBitmapOverYUV(p.data(), 6, 4, h, 3, 1, 1, 2, 3, bottomUp);
    EXPECT_EQ(filters_test::LumaAt(p, 6, 2, 1), bottomUp ? 254 : 0);
    EXPECT_EQ(filters_test::LumaAt(p, 6, 3, 2), bottomUp ? 0 : 254);
    EXPECT_EQ(filters_test::LumaAt(p, 6, 4, 1), 100);
    EXPECT_EQ(filters_test::LumaAt(p, 6, 2, 3), 100);
  }
  DeleteObject(h);
}

TEST(PrintBitmapOverYUV, ClippedAtEveryEdge) {
  const Rgb grey{128, 128, 128};
  HBITMAP h = MakeBitmap(10, 6, 24, false, std::vector<Rgb>(60, grey));
  const int w = 8, height = 4;
  for (auto [x, y] : {std::pair{-3, -2}, {5, 3}, {-20, 0}, {0, 10}, {7, 0}}) {
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    checkasm::Buffer p(2 * w * height);
    p.Set(10);
    DLL_PrintBitmapOverYUV(p.data(), w, height, h, x, y, 0, 0, 0, false);
    EXPECT_TRUE(p.CheckGuards());
  }
  // Partly left of and above the picture: the visible part is painted.
  Bytes p = FlatUyvy(w, height, 10);
  DLL_PrintBitmapOverYUV(p.data(), w, height, h, -4, -2, 0, 0, 0, false);
  EXPECT_EQ(filters_test::LumaAt(p, w, 0, 0), 127);
  EXPECT_EQ(filters_test::LumaAt(p, w, 5, 3), 127);
  EXPECT_EQ(filters_test::LumaAt(p, w, 6, 0), 10);
  DeleteObject(h);
}

}  // namespace
