// Picture helpers: privacy zone words, the filter chain's sharpening levels
// and order, and BGR to YV12 values, against the Vidora kernels called
// directly.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "panvex/image_helpers.h"
#include "vidora/filters.h"
#include "vidora/mask.h"

namespace brantel {
namespace {

// Fills the planes with a deterministic pseudo-random sequence, so two buffers filled with the
// same seed are identical. A packed image fills only its single buffer, reached as PLANE_Y. Each
// value is cut to its low byte.
void Fill(CImgAutoBuffer& image, unsigned seed) {
  std::mt19937 random(seed);
  for (IMG_PLANES p : {PLANE_Y, PLANE_U, PLANE_V}) {
    if (!image.isPlanar() && p != PLANE_Y) break;
    CBufferHolder plane = image[p];
    unsigned char* bytes = plane;
    for (std::uint32_t i = 0; i < plane.GetSize(); ++i) bytes[i] = static_cast<unsigned char>(random());
  }
}

// Compares plane sizes and bytes. For packed images only the single buffer is compared.
bool SamePixels(const CImgAutoBuffer& a, const CImgAutoBuffer& b) {
  for (IMG_PLANES p : {PLANE_Y, PLANE_U, PLANE_V}) {
    if (!a.isPlanar() && p != PLANE_Y) break;
    if (a[p].GetSize() != b[p].GetSize() ||
        std::memcmp(static_cast<unsigned char*>(a[p]), static_cast<unsigned char*>(b[p]), a[p].GetSize()) != 0)
      return false;
  }
  return true;
}

// Packs a zone word with 7 bits each for left, top, width and height, and the kind from bit 28. A
// value above 127 would spill into the next field.
std::uint32_t Zone(unsigned left, unsigned top, unsigned width, unsigned height, unsigned kind) {
  return left | top << 7 | width << 14 | height << 21 | kind << 28;
}

struct ZoneCase {
  std::uint32_t word;
  bool planar;
  bool masks;
  RECT rect;
  bool fine, blackout;
};

TEST(PrivacyPatches, ZoneWordsBecomeMaskRectangles) {
  // The expected rectangles scale an 84 x 70 grid to 352x288 and truncate. For example, Zone(21,
  // 35, 42, 14) maps left 21*352/84 = 88, right 63*352/84 = 264, top 35*288/70 = 144 and bottom
  // 49*288/70 = 201. Kind 1 expects the fine flag and kind 0 the blackout flag. A zero width or
  // height expects no mask.
  const ZoneCase cases[] = {
      {Zone(0, 0, 84, 70, 1), true, true, {0, 0, 352, 288}, true, false},
      {Zone(0, 0, 84, 70, 1), false, true, {0, 0, 352, 288}, true, false},
      {Zone(21, 35, 42, 14, 0), true, true, {88, 144, 264, 201}, false, true},
      {Zone(10, 7, 5, 5, 7), false, true, {41, 28, 62, 49}, false, false},
      {Zone(10, 7, 0, 5, 0), true, false, {}, false, false},
      {Zone(10, 7, 5, 0, 1), false, false, {}, false, false},
  };
  for (const ZoneCase& c : cases) {
    // Both buffers get the same seed. The expected one is then masked by calling the kernel
    // directly.
    CImgAutoBuffer image(c.planar, 352, 288), expected(c.planar, 352, 288);
    Fill(image, 7);
    Fill(expected, 7);
    PrivacyPatchZone zone(c.word);
    ApplyPrivacyPatches(image, &zone, 1);
    if (c.masks) {
      RECT rect = c.rect;
      if (c.planar)
        DLL_PlanarPrivacyMask(expected[PLANE_Y], expected[PLANE_U], expected[PLANE_V], 352, 288, &rect, c.fine,
                              c.blackout);
      else
        DLL_PrivacyMask(expected[PLANE_Y], 352, 288, &rect, c.fine, c.blackout);
    }
    EXPECT_TRUE(SamePixels(image, expected)) << std::hex << c.word << (c.planar ? " planar" : " packed");
  }
}

TEST(PrivacyPatches, PictureLargerThanItsPlanesIsLeftAlone) {
  CImgAutoBuffer image(true, 64, 64), copy(true, 64, 64);
  Fill(image, 3);
  Fill(copy, 3);
  // The reported width is pushed far beyond the 64x64 planes, so the patch must leave every byte
  // alone.
  image.width() = 2000;
  PrivacyPatchZone zone(Zone(0, 0, 84, 70, 0));
  ApplyPrivacyPatches(image, &zone, 1);
  EXPECT_TRUE(SamePixels(image, copy));
}

// The level is passed to the sharpen kernel as it stands. Only -1 means a plain copy is expected
// instead.
struct FilterCase {
  unsigned width;
  bool planar;
  int sharpen, contrast, brightness;
  int level;  // expected sharpening level, -1: a copy
};

TEST(FilterImage, SharpeningLevelsThenContrastAndBrightness) {
  // The table expects sharpen 8 to give level 2 at width 352, 1 at width 200 and 0 at width 80.
  // Sharpen 12 gives level 3. Sharpen 3 and 0 give a copy, and sharpen -8 gives level -2.
  const FilterCase cases[] = {
      {352, true, 8, 0, 0, 2},    {200, true, 8, 0, 0, 1},  {80, true, 8, 0, 0, 0},
      {352, false, 12, 0, 0, 3},  {352, true, 3, 20, 30, -1}, {352, false, 3, 20, 30, -1},
      {352, true, 0, 0, 25, -1},  {352, true, -8, 10, 0, -2},
  };
  for (const FilterCase& c : cases) {
    const unsigned h = 64;
    CImgAutoBuffer source(c.planar, c.width, h), out(c.planar, c.width, h), expected(c.planar, c.width, h);
    Fill(source, 11);
    FilterImage(source, out, c.sharpen, c.contrast, c.brightness);

    const int W = static_cast<int>(c.width), H = static_cast<int>(h);
    if (c.level == -1) {
      expected = source;
    } else if (c.planar) {
      SharpenFilterPlanar(source[PLANE_Y], source[PLANE_U], source[PLANE_V], W, H, expected[PLANE_Y],
                          expected[PLANE_U], expected[PLANE_V], c.level);
    } else {
      SharpenFilter(source[PLANE_Y], W, H, expected[PLANE_Y], c.level);
    }
    // A planar picture with both contrast and brightness set expects the combined kernel. Every
    // other case applies contrast first, then brightness, each with its own kernel.
    if (c.planar && c.contrast && c.brightness) {
      BrightnessContrastFilterPlanar(expected[PLANE_Y], expected[PLANE_U], expected[PLANE_V], W, H, c.brightness,
                                     c.contrast);
    } else {
      if (c.contrast) {
        if (c.planar) ContrastFilterPlanar(expected[PLANE_Y], expected[PLANE_U], expected[PLANE_V], W, H, c.contrast);
        else ContrastFilter(expected[PLANE_Y], W, H, c.contrast);
      }
      if (c.brightness) {
        if (c.planar)
          BrightnessFilterPlanar(expected[PLANE_Y], expected[PLANE_U], expected[PLANE_V], W, H, c.brightness);
        else BrightnessFilter(expected[PLANE_Y], W, H, c.brightness);
      }
    }
    EXPECT_TRUE(SamePixels(out, expected)) << "width " << c.width << " sharpen " << c.sharpen;
    EXPECT_EQ(out.width(), c.width);
  }
}

TEST(FilterImage, CopyIntoTooSmallDestinationThrows) {
  CImgAutoBuffer source(true, 352, 288), small(true, 16, 16);
  // Copying with no filters into a destination smaller than the source throws a const char*.
  EXPECT_THROW(FilterImage(source, small, 0, 0, 0), const char*);
}

TEST(Bgr24toYV12, WhiteAndRedAndPlaneOrder) {
  // The source is a raw 24-byte BGR buffer (3 bytes x 4 x 2) whose width and height are set
  // afterwards.
  CImgAutoBuffer source(3u * 4 * 2, 0u, 0u), out(true, 4, 2);
  source.width() = 4;
  source.height() = 2;
  unsigned char* bgr = source[PLANE_Y];
  // Columns 0 and 1 are white, and columns 2 and 3 are red (BGR 0, 0, 255).
  const unsigned char pixels[4][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 255}, {0, 0, 255}};
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 4; ++x) std::memcpy(bgr + (row * 4 + x) * 3, pixels[x], 3);
  EXPECT_TRUE(BGR24toYV12(source, out));
  const unsigned char* y = out[PLANE_Y];
  // YV12 stores V (Cr) before U, so the PLANE_U slot is read as Cr.
  const unsigned char* cr = out[PLANE_U];
  const unsigned char* cb = out[PLANE_V];
  EXPECT_EQ(y[0], 255);
  EXPECT_EQ(y[2], 76);
  EXPECT_EQ(y[6], 76);
  // Chroma is 2 x 1 here: entry 0 averages the two white columns, and entry 1 the two red ones.
  EXPECT_EQ(cr[0], 128);
  EXPECT_EQ(cb[0], 128);
  EXPECT_EQ(cr[1], 255);
  EXPECT_EQ(cb[1], 84);
  EXPECT_EQ(out.width(), 4u);
}

TEST(Bgr24toYV12, SourceSmallerThanItsSizeWritesNothing) {
  // The 30-byte source claims to be 64x64, which would need 12288 bytes. The call still returns
  // true but writes nothing to out.
  CImgAutoBuffer source(30u, 0u, 0u), out(true, 64, 64), copy(true, 64, 64);
  source.width() = 64;
  source.height() = 64;
  Fill(out, 5);
  Fill(copy, 5);
  EXPECT_TRUE(BGR24toYV12(source, out));
  EXPECT_TRUE(SamePixels(out, copy));
}

}  // namespace
}  // namespace brantel
