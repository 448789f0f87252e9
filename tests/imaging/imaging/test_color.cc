// Colour components, setters, the RGB <-> YUV arithmetic and conversions
// between colour spaces; the pixel-format table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "brantel/imaging/color.h"
#include "brantel/imaging/pixel_format.h"

namespace brantel::imaging {
namespace {

TEST(Color, DefaultIsZeroArgbAndSetRgbPutsFullAlphaFirst) {
  Color c;
  EXPECT_EQ(c.GetRaw(), 0u);
  EXPECT_EQ(c.GetColorSpace(), ARGB);
  c.SetRGB(1, 2, 3);
  EXPECT_EQ(c.GetColorSpace(), RGB);
  // Alpha sits in the top byte, so SetRGB puts 255 there and component 0 reads it.
  EXPECT_EQ(c.GetRaw(), 0xFF010203u);
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(c.GetComponent(i), (i == 0 ? 255 : i)) << i;
}

TEST(Color, EverySetterStoresItsArgumentsInOrder) {
  struct Case {
    void (*set)(Color&);
    ColorSpace space;
    std::uint32_t raw;
  };
  const Case cases[] = {
      {[](Color& c) { c.SetARGB(9, 1, 2, 3); }, ARGB, 0x09010203u},
      {[](Color& c) { c.SetRGB(1, 2, 3); }, RGB, 0xFF010203u},
      {[](Color& c) { c.SetABGR(9, 1, 2, 3); }, ABGR, 0x09010203u},
      {[](Color& c) { c.SetBGR(1, 2, 3); }, BGR, 0xFF010203u},
      {[](Color& c) { c.SetAYUV(9, 1, 2, 3); }, AYUV, 0x09010203u},
      {[](Color& c) { c.SetYUV(1, 2, 3); }, YUV, 0xFF010203u},
      {[](Color& c) { c.SetAVUY(9, 1, 2, 3); }, AVUY, 0x09010203u},
      {[](Color& c) { c.SetVUY(1, 2, 3); }, VUY, 0xFF010203u},
  };
  for (const Case& k : cases) {
    // The starting value and space differ from every expected result, so each setter must replace
    // both raw and tag.
    Color c(YUV, 0x55555555u);
    k.set(c);
    EXPECT_EQ(c, Color(k.space, k.raw)) << "space " << k.space;
  }
}

TEST(Color, ComponentIndexAboveThreeIsARangeError) {
  Color c(ARGB, 0x11223344u);
  // SetComponent returns the old value; index 2 is the third byte from the top, 0x33.
  EXPECT_EQ(c.SetComponent(2, 0x99), 0x33);
  EXPECT_EQ(c.GetRaw(), 0x11229944u);
  // Index 4 throws range_error from both getter and setter without touching the raw value.
  for (auto access : {+[](Color& k) { k.GetComponent(4); }, +[](Color& k) { k.SetComponent(4, 0); }}) {
    try {
      access(c);
      ADD_FAILURE() << "no exception";
    } catch (const std::range_error& e) {
      EXPECT_STREQ(e.what(), "Color component index out of range");
    }
  }
  EXPECT_EQ(c.GetRaw(), 0x11229944u);
}

TEST(Color, EqualityComparesSpaceAndRaw) {
  // The four-argument constructor packs its components from the top byte down.
  EXPECT_EQ(Color(RGB, 1, 2, 3, 4), Color(RGB, 0x01020304u));
  EXPECT_NE(Color(RGB, 0x01020304u), Color(ARGB, 0x01020304u));
  EXPECT_NE(Color(RGB, 0x01020304u), Color(RGB, 0x01020305u));
}

TEST(Color, RgbToYuvTruncatesAndClamps) {
  struct Case {
    std::uint8_t r, g, b, y, u, v;
  };
  // Results are truncated then clamped to 0 to 255.
  const Case cases[] = {
      {255, 0, 0, 76, 84, 255},      // V = 255.5 clamps
      {255, 255, 255, 255, 128, 128},  // the single-precision coefficients sum just above 1
      {0, 0, 0, 0, 128, 128},
      {0, 0, 255, 29, 255, 107},
  };
  for (const Case& k : cases) {
    std::uint8_t y, u, v;
    Color::ConvertRGBToYUV(k.r, k.g, k.b, y, u, v);
    EXPECT_EQ(y, k.y) << int(k.r) << "," << int(k.g) << "," << int(k.b);
    EXPECT_EQ(u, k.u);
    EXPECT_EQ(v, k.v);
  }
  std::uint8_t r, g, b;
  Color::ConvertYUVToRGB(76, 84, 255, r, g, b);
  // Converting the red result back gives 254, not 255, because of the truncation both ways.
  EXPECT_EQ(r, 254);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  Color::ConvertYUVToRGB(255, 255, 255, r, g, b);  // clamped high
  EXPECT_EQ(r, 255);
  EXPECT_EQ(b, 255);
}

TEST(Color, ConvertKeepsOrSwapsOrConvertsByTarget) {
  struct Case {
    Color from;
    ColorSpace to;
    std::uint32_t raw;
  };
  // A target with the same component order only retags; a reversed order swaps the three low
  // bytes; RGB to YUV or back runs the arithmetic above, e.g. ABGR 0x200000FF is pure red, giving
  // Y 76 = 0x4C and U 84 = 0x54.
  const Case cases[] = {
      {Color(ARGB, 0x40010203u), RGB, 0x40010203u},   // same order: raw unchanged, alpha too
      {Color(YUV, 0x40010203u), AYUV, 0x40010203u},
      {Color(ARGB, 0x40010203u), ABGR, 0x40030201u},  // order swap keeps alpha
      {Color(ARGB, 0x40010203u), BGR, 0xFF030201u},   // three-component target: alpha 255
      {Color(AVUY, 0x40010203u), AYUV, 0x40030201u},
      {Color(AYUV, 0x40FF8080u), ARGB, 0x40FFFFFFu},  // AYUV alpha survives to ARGB
      {Color(AYUV, 0x40FF8080u), RGB, 0xFFFFFFFFu},   // and becomes 255 for RGB
      {Color(ABGR, 0x200000FFu), AYUV, 0x204C54FFu},  // red given in B,G,R order
      {Color(ARGB, 0x20FF0000u), AVUY, 0x20FF544Cu},
      {Color(static_cast<ColorSpace>(9), 0x12345678u), ARGB, 0x12345678u},  // unknown source: tag only
  };
  for (const Case& k : cases) {
    Color c = k.from;
    c.Convert(k.to);
    EXPECT_EQ(c, Color(k.to, k.raw)) << "from " << k.from.GetColorSpace() << " to " << k.to << " got " << std::hex
                                     << c.GetRaw();
  }
}

// log2ChromaW and log2ChromaH give the chroma subsampling: yuv420p halves both ways, yuv422 only
// horizontally.
TEST(PixelFormatInfo, TableValues) {
  struct Case {
    PixelFormat f;
    const char* name;
    int components, model, interleaved, flags, cw, ch;
  };
  const Case cases[] = {
      {PIX_FMT_YUV420P, "yuv420p", 3, 2, 0, 0, 1, 1}, {PIX_FMT_YUV422, "yuv422", 1, 2, 1, 0, 1, 0},
      {PIX_FMT_RGB24, "rgb24", 3, 0, 1, 0, 0, 0},     {PIX_FMT_BGR24, "bgr24", 3, 0, 1, 0, 0, 0},
      {PIX_FMT_RGBA32, "rgba32", 4, 0, 1, 1, 0, 0},
  };
  for (const Case& k : cases) {
    const PixelFormatInfo& info = GetPixelFormatInfo(k.f);
    EXPECT_STREQ(info.name, k.name);
    EXPECT_EQ(info.components, k.components) << k.name;
    EXPECT_EQ(info.colorModel, k.model) << k.name;
    EXPECT_EQ(info.interleaved, k.interleaved) << k.name;
    EXPECT_EQ(info.flags, k.flags) << k.name;
    EXPECT_EQ(info.log2ChromaW, k.cw) << k.name;
    EXPECT_EQ(info.log2ChromaH, k.ch) << k.name;
    EXPECT_EQ(info.depth, 8) << k.name;
    EXPECT_EQ(info.reserved, 0) << k.name;
  }
  EXPECT_THROW(GetPixelFormatInfo(PIX_FMT_NONE), std::domain_error);
  // Both PIX_FMT_NONE and an unknown value such as 5 throw domain_error.
  EXPECT_THROW(GetPixelFormatInfo(static_cast<PixelFormat>(5)), std::domain_error);
}

}  // namespace
}  // namespace brantel::imaging
