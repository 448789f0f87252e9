// Filter objects on bitmaps: parameter clamps, the formats they accept, and
// padded bitmaps filtered exactly like packed ones.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "brantel/imaging/filter.h"
#include "guarded_bitmap.h"
#include "vidora/filters.h"

namespace brantel::imaging {
namespace {

using testing::GuardedBitmap;

// Writes (37r + 11i + 60p) mod 256 only into the visible bytes of each row, leaving stride padding
// alone: width or width / 2 bytes for planar planes and 2 × width bytes for packed, with half the
// rows in 4:2:0 chroma planes.
void Fill(Bitmap& b) {
  for (unsigned p = 0; p < b.GetNumPlanes(); ++p) {
    const int rows = b.GetPixelFormat() == PIX_FMT_YUV420P && p > 0 ? b.GetHeight() / 2 : b.GetHeight();
    const int bytes = b.GetPixelFormat() == PIX_FMT_YUV420P ? (p ? b.GetWidth() / 2 : b.GetWidth()) : 2 * b.GetWidth();
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < bytes; ++i)
        b.GetData(p)[r * b.GetStride(p) + i] = static_cast<std::uint8_t>((37 * r + 11 * i + 60 * p) % 256);
  }
}

// Gathers the visible bytes row by row and skips the padding, so a packed and a padded bitmap
// compare equal exactly when their pictures do.
std::vector<std::uint8_t> Picture(const Bitmap& b) {
  std::vector<std::uint8_t> out;
  for (unsigned p = 0; p < b.GetNumPlanes(); ++p) {
    const int rows = b.GetPixelFormat() == PIX_FMT_YUV420P && p > 0 ? b.GetHeight() / 2 : b.GetHeight();
    const int bytes = b.GetPixelFormat() == PIX_FMT_YUV420P ? (p ? b.GetWidth() / 2 : b.GetWidth()) : 2 * b.GetWidth();
    for (int r = 0; r < rows; ++r) out.insert(out.end(), b.GetData(p) + r * b.GetStride(p), b.GetData(p) + r * b.GetStride(p) + bytes);
  }
  return out;
}

TEST(FilterObjects, ParametersAreClamped) {
  // Brightness is clamped to at most 255 and contrast to at least -100; sharpen values are clamped
  // to the range 0 through 100.
  const BrightnessContrastFilter bc(400, -300);
  EXPECT_EQ(bc.GetBrightness(), 255);
  EXPECT_EQ(bc.GetContrast(), -100);
  EXPECT_EQ(SharpenFilter(-5).GetValue(), 0);
  EXPECT_EQ(SharpenFilter(150).GetValue(), 100);
}

TEST(FilterObjects, RgbBitmapsAreRejected) {
  Bitmap rgb(PIX_FMT_RGBA32, 8, 8);
  const BrightnessContrastFilter bc(10, 10);
  const SharpenFilter sharpen(50);
  const GrayscaleFilter gray;
  for (const Filter* f : std::initializer_list<const Filter*>{&bc, &sharpen, &gray}) {
    // Each filter must throw from the whole-image form; reaching ADD_FAILURE means the call
    // returned instead.
    try {
      rgb.ApplyFilter(*f);
      ADD_FAILURE();
    } catch (const std::domain_error& e) {
      EXPECT_STREQ(e.what(), "Unsupported pixel format");
    }
    EXPECT_THROW(rgb.ApplyFilter(*f, RectT<int>(0, 0, 4, 4)), std::domain_error);
  }
}

// The whole-image and rectangle filters give on a padded bitmap what the flat
// filters give on the packed picture, and write nothing into the padding.
TEST(FilterObjects, PaddedBitmapsMatchTheFlatFilters) {
  const BrightnessContrastFilter bc(30, 40);
  const SharpenFilter sharpen(60);
  const GrayscaleFilter gray;
  // RectT takes x, y, width and height, while RECT takes left, top, right and bottom: 6 + 10 = 16
  // and 2 + 5 = 7 make both describe the same selection.
  const RectT<int> rect(6, 2, 10, 5);
  const RECT sel{6, 2, 16, 7};
  for (PixelFormat f : {PIX_FMT_YUV422, PIX_FMT_YUV420P}) {
    SCOPED_TRACE(f);
    // Each case pairs a filter object, whether its rectangle form is called, and the flat
    // reference that is run on the packed bitmap.
    struct Case {
      const Filter* filter;
      bool withRect;
      void (*flat)(Bitmap&, const RECT&);
    };
    const Case cases[] = {
        {&bc, false, [](Bitmap& b, const RECT&) {
           // For packed 4:2:2 the reference runs brightness and then contrast as two passes; the
           // planar reference does both in one call.
           if (b.GetPixelFormat() == PIX_FMT_YUV422) {
             BrightnessFilter(b.GetData(0), b.GetWidth(), b.GetHeight(), 30);
             ContrastFilter(b.GetData(0), b.GetWidth(), b.GetHeight(), 40);
           } else {
             BrightnessContrastFilterPlanar(b.GetData(0), b.GetData(1), b.GetData(2), b.GetWidth(), b.GetHeight(), 30, 40);
           }
         }},
        {&bc, true, [](Bitmap& b, const RECT& s) {
           if (b.GetPixelFormat() == PIX_FMT_YUV422) {
             RectBrightnessFilter(b.GetData(0), b.GetWidth(), b.GetHeight(), 30, &s);
             RectContrastFilter(b.GetData(0), b.GetWidth(), b.GetHeight(), 40, &s);
           } else {
             RectBrightnessContrastFilterPlanar(b.GetData(0), b.GetData(1), b.GetData(2), b.GetWidth(), b.GetHeight(), 30, 40, &s);
           }
         }},
        {&sharpen, false, [](Bitmap& b, const RECT&) {
           // The leading :: picks the flat function rather than the SharpenFilter class of this
           // namespace; it reads from and writes to the same buffer.
           if (b.GetPixelFormat() == PIX_FMT_YUV422) ::SharpenFilter(b.GetData(0), b.GetWidth(), b.GetHeight(), b.GetData(0), 60);
           else SharpenFilterPlanar(b.GetData(0), b.GetData(1), b.GetData(2), b.GetWidth(), b.GetHeight(), 60);
         }},
        {&sharpen, true, [](Bitmap&, const RECT&) {}},  // the rectangle form changes nothing
        {&gray, false, [](Bitmap& b, const RECT&) {
           if (b.GetPixelFormat() == PIX_FMT_YUV422) RemoveChromaFilter(b.GetData(0), b.GetWidth(), b.GetHeight());
           else RemoveChromaFilterPlanar(b.GetData(0), b.GetData(1), b.GetData(2), b.GetWidth(), b.GetHeight());
         }},
        {&gray, true, [](Bitmap& b, const RECT& s) {
           // The planar reference sets chroma rows 1 and 2, columns 3 to 7, to 128: the selection
           // 6..16 by 2..7 halved, with right and bottom exclusive.
           if (b.GetPixelFormat() == PIX_FMT_YUV422) RectRemoveChromaFilter(b.GetData(0), b.GetWidth(), b.GetHeight(), &s);
           else
             for (int p = 1; p <= 2; ++p)
               for (int r = 1; r < 1 + 2; ++r) std::fill_n(b.GetData(p) + r * b.GetStride(p) + 3, 5, 128);
         }},
    };
    int index = 0;
    for (const Case& k : cases) {
      SCOPED_TRACE(index++);
      Bitmap packed(f, 24, 10);
      Fill(packed);
      // The packed bitmap gets the flat reference and the padded one the filter object; both start
      // from the same Fill.
      k.flat(packed, sel);
      GuardedBitmap padded(f, 24, 10, 8);
      Fill(padded.bitmap());
      EXPECT_EQ(k.withRect ? padded.bitmap().ApplyFilter(*k.filter, rect) : padded.bitmap().ApplyFilter(*k.filter), Ok);
      EXPECT_EQ(Picture(padded.bitmap()), Picture(packed));
      EXPECT_TRUE(padded.GuardsIntact());
    }
  }
}

TEST(FilterObjects, PlanarGrayscaleRectangleIsClippedToTheChroma) {
  GuardedBitmap g(PIX_FMT_YUV420P, 16, 8, 4);
  Fill(g.bitmap());
  // The first rectangle runs past the right and bottom edges and the second lies wholly to the
  // upper left; both return Ok and stay inside the guards.
  EXPECT_EQ(GrayscaleFilter()(g.bitmap(), RectT<int>(10, 4, 40, 40)), Ok);
  EXPECT_EQ(GrayscaleFilter()(g.bitmap(), RectT<int>(-40, -40, 20, 20)), Ok);
  EXPECT_TRUE(g.GuardsIntact());
  // Chroma row 3, column 7 lies inside the first rectangle (chroma columns from 5, rows from 2)
  // and reads 128; column 4 lies left of it and keeps its fill value of 215.
  EXPECT_EQ(g.bitmap().GetData(1)[3 * g.bitmap().GetStride(1) + 7], 128);
  EXPECT_NE(g.bitmap().GetData(1)[3 * g.bitmap().GetStride(1) + 4], 128);
}

}  // namespace
}  // namespace brantel::imaging
