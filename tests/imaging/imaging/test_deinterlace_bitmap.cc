// Deinterlacing fields held in bitmaps: weave and motion-adaptive frames,
// the frame bitmap made or checked, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "brantel/imaging/deinterlace.h"
#include "guarded_bitmap.h"
#include "vidora/deinterlace.h"

namespace brantel::imaging {
namespace {

using testing::GuardedBitmap;

// Writes seed * 31 + i * 7 + p * 50 over stride × height bytes of plane 0 and stride × height / 2
// bytes of each later plane, padding included, so fields filled with different seeds differ almost
// everywhere.
void Fill(Bitmap& b, int seed) {
  for (unsigned p = 0; p < b.GetNumPlanes(); ++p)
    for (int i = 0; i < b.GetStride(p) * (p ? b.GetHeight() / 2 : b.GetHeight()); ++i)
      b.GetData(p)[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + p * 50);
}

TEST(DeinterlaceBitmaps, WeaveOfPackedFieldsInterleavesRows) {
  Bitmap a(PIX_FMT_YUV422, 12, 3), b(PIX_FMT_YUV422, 12, 3);
  Fill(a, 1);
  Fill(b, 2);
  Bitmap* frame = nullptr;
  // With a null result pointer Deinterlace allocates the frame, two field heights tall, and the
  // caller owns it. Even rows come from a and odd rows from b; 24 is the 12 pixels × 2 bytes of a
  // packed row, so frame row 3 must equal row 1 of b.
  ASSERT_EQ(Deinterlace(a, b, frame), Ok);
  std::unique_ptr<Bitmap> owner(frame);
  ASSERT_EQ(frame->GetHeight(), 6);
  for (int r = 0; r < 6; ++r) {
    const Bitmap& field = r % 2 ? b : a;
    EXPECT_EQ(0, std::memcmp(frame->GetData(0) + r * frame->GetStride(0), field.GetData(0) + (r / 2) * 24, 24)) << r;
  }
}

TEST(DeinterlaceBitmaps, PaddedPlanarFieldsGiveTheKernelFrame) {
  GuardedBitmap a(PIX_FMT_YUV420P, 16, 4, 8), b(PIX_FMT_YUV420P, 16, 4, 8);
  Fill(a.bitmap(), 3);
  Fill(b.bitmap(), 4);
  GuardedBitmap frame(PIX_FMT_YUV420P, 16, 8, 8);
  // Pointing result at a frame the caller built makes Deinterlace fill that frame in place; the
  // guards then show nothing was written outside its planes.
  Bitmap* result = &frame.bitmap();
  ASSERT_EQ(Deinterlace(a.bitmap(), b.bitmap(), result), Ok);
  EXPECT_TRUE(frame.GuardsIntact());
  for (int r = 0; r < 8; ++r) {
    const Bitmap& field = r % 2 ? b.bitmap() : a.bitmap();
    // Each field row is found through that field's own stride, and only the 16 visible luma bytes
    // are compared, never the padding.
    EXPECT_EQ(0, std::memcmp(result->GetData(0) + r * result->GetStride(0), field.GetData(0) + (r / 2) * field.GetStride(0), 16));
  }
  for (int r = 0; r < 4; ++r)  // chroma rows 2i and 2i + 1 from field a
    EXPECT_EQ(0, std::memcmp(result->GetData(1) + r * result->GetStride(1),
                             a.bitmap().GetData(1) + (r / 2) * a.bitmap().GetStride(1), 8));
}

TEST(DeinterlaceBitmaps, MismatchesAreInvalidAndWriteNothing) {
  Bitmap a(PIX_FMT_YUV422, 8, 4), b(PIX_FMT_YUV422, 8, 4), other(PIX_FMT_YUV422, 8, 5),
      planar(PIX_FMT_YUV420P, 8, 4);
  // A frame of height 7 instead of 2 × 4 is refused; the fill with 9 over its 16 × 7 bytes shows
  // it stayed untouched.
  Bitmap shortFrame(PIX_FMT_YUV422, 8, 7);
  std::fill_n(shortFrame.GetData(0), 16 * 7, 9);
  Bitmap* result = &shortFrame;
  EXPECT_EQ(Deinterlace(a, b, result), InvalidParameter);
  EXPECT_EQ(std::count(shortFrame.GetData(0), shortFrame.GetData(0) + 16 * 7, 9), 16 * 7);
  Bitmap* none = nullptr;
  // Unequal field heights (4 and 5), unequal formats and a mismatched fourth field are all refused
  // without allocating, so none stays null.
  EXPECT_EQ(Deinterlace(a, other, none), InvalidParameter);
  EXPECT_EQ(Deinterlace(a, planar, none), InvalidParameter);
  EXPECT_EQ(DeinterlaceBOB(a, b, b, other, none), InvalidParameter);
  EXPECT_EQ(none, nullptr);
  Bitmap empty1, empty2;
  // Default-constructed bitmaps report NotSupported, not InvalidParameter.
  EXPECT_EQ(Deinterlace(empty1, empty2, none), NotSupported);
  EXPECT_EQ(none, nullptr);
}

TEST(DeinterlaceBitmaps, RgbFieldsAreNotSupportedButTheFrameStays) {
  Bitmap a(PIX_FMT_RGB24, 8, 4), b(PIX_FMT_RGB24, 8, 4);
  Bitmap* result = nullptr;
  EXPECT_EQ(Deinterlace(a, b, result), NotSupported);
  // Even with NotSupported a frame of 8 rows is handed back, and the caller must delete it.
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->GetHeight(), 8);
  delete result;
  result = nullptr;
  EXPECT_EQ(DeinterlaceBOB(a, b, a, b, result), NotSupported);
  delete result;
}

TEST(DeinterlaceBitmaps, BobMatchesTheFrameKernelWithF1OnOddRows) {
  for (PixelFormat f : {PIX_FMT_YUV422, PIX_FMT_YUV420P}) {
    SCOPED_TRACE(f);
    Bitmap f1(f, 16, 6), f2(f, 16, 6), f3(f, 16, 6), f4(f, 16, 6);
    Fill(f1, 1);
    Fill(f2, 2);
    Fill(f3, 1);
    Fill(f4, 5);
    Bitmap* frame = nullptr;
    // f1 and f3 share a seed, so they hold equal bytes; the expected frame comes from the flat
    // kernels given the same four fields, false, width 16 and height 6.
    ASSERT_EQ(DeinterlaceBOB(f1, f2, f3, f4, frame), Ok);
    std::unique_ptr<Bitmap> owner(frame);
    Bitmap expected(f, 16, 12);
    if (f == PIX_FMT_YUV422) {
      DeinterlaceFrame(expected.GetData(0), f1.GetData(0), f2.GetData(0), f3.GetData(0), f4.GetData(0), false, 16, 6);
    } else {
      DeinterlaceFramePlanar(expected.GetData(0), expected.GetData(1), expected.GetData(2), f1.GetData(0),
                             f1.GetData(1), f1.GetData(2), f2.GetData(0), f2.GetData(1), f2.GetData(2), f3.GetData(0),
                             f3.GetData(1), f3.GetData(2), f4.GetData(0), f4.GetData(1), f4.GetData(2), false, 16, 6);
    }
    for (unsigned p = 0; p < frame->GetNumPlanes(); ++p) {
      // Stride × 12 rows for luma and stride × 6 rows for chroma, padding included.
      const int bytes = frame->GetStride(p) * (p ? 6 : 12);
      EXPECT_EQ(0, std::memcmp(frame->GetData(p), expected.GetData(p), bytes)) << p;
    }
    // Frame row 1 must equal f1 row 0, because the odd rows are taken from f1.
    EXPECT_EQ(0, std::memcmp(frame->GetData(0) + frame->GetStride(0), f1.GetData(0), f1.GetStride(0)));
  }
}

}  // namespace
}  // namespace brantel::imaging
