// Bitmap construction and plane layout, copies, format conversions and the
// raw file layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "brantel/imaging/bitmap.h"
#include "guarded_bitmap.h"
#include "vidora/convert.h"
#include "whole_file.h"

namespace brantel::imaging {
namespace {

using testing::GuardedBitmap;

// Every byte of each row up to the stride is written, padding included, so padding carries a
// pattern too; chroma planes of yuv420p have half the rows, and the value seed + 7p + 13r + 3i
// wraps to eight bits.
void FillPattern(Bitmap& b, int seed) {
  for (unsigned p = 0; p < b.GetNumPlanes(); ++p) {
    const int rows = b.GetPixelFormat() == PIX_FMT_YUV420P && p > 0 ? b.GetHeight() / 2 : b.GetHeight();
    for (int r = 0; r < rows; ++r)
      for (int i = 0; i < b.GetStride(p); ++i)
        b.GetData(p)[std::size_t(r) * b.GetStride(p) + i] = static_cast<std::uint8_t>(seed + 7 * p + 13 * r + 3 * i);
  }
}

// The picture bytes of a plane (rows without padding).
std::vector<std::uint8_t> Rows(const Bitmap& b, unsigned p) {
  const bool chroma = b.GetPixelFormat() == PIX_FMT_YUV420P && p > 0;
  const int rows = chroma ? b.GetHeight() / 2 : b.GetHeight();
  // Picture bytes per row: yuv420p luma uses the width and chroma half of it, while packed formats
  // use width times bits per pixel over eight, e.g. RGB24 at width 10 gives 30.
  const int bytes = b.GetPixelFormat() == PIX_FMT_YUV420P ? (chroma ? b.GetWidth() / 2 : b.GetWidth())
                                                         : b.GetWidth() * int(b.GetBitsPerPixel()) / 8;
  std::vector<std::uint8_t> out;
  for (int r = 0; r < rows; ++r)
    out.insert(out.end(), b.GetData(p) + std::size_t(r) * b.GetStride(p),
               b.GetData(p) + std::size_t(r) * b.GetStride(p) + bytes);
  return out;
}

TEST(Bitmap, DefaultHasNoFormatAndNoPlanes) {
  Bitmap b;
  EXPECT_EQ(b.GetPixelFormat(), PIX_FMT_NONE);
  EXPECT_EQ(b.GetWidth(), 0);
  EXPECT_EQ(b.GetNumPlanes(), 0u);
  EXPECT_EQ(b.GetBitsPerPixel(), 0u);
  EXPECT_TRUE(b.OwnsData());
  // A bitmap with no planes throws out_of_range when plane 0 is asked for.
  EXPECT_THROW(b.GetData(0), std::out_of_range);
  Bitmap copy(b);  // copying an empty bitmap is harmless
  EXPECT_EQ(copy.GetNumPlanes(), 0u);
}

TEST(Bitmap, PlanarStridesFollowWidthOrMinStride) {
  struct Case {
    int minStride, y, c;
  };
  // A minStride of 0 or one below the width, such as 100, leaves the luma stride at 352; 384
  // raises it, and the chroma strides are always half the luma stride.
  for (const Case& k : {Case{0, 352, 176}, Case{384, 384, 192}, Case{100, 352, 176}}) {
    Bitmap b(PIX_FMT_YUV420P, 352, 288, k.minStride);
    ASSERT_EQ(b.GetNumPlanes(), 3u);
    EXPECT_EQ(b.GetStride(0), k.y);
    EXPECT_EQ(b.GetStride(1), k.c);
    EXPECT_EQ(b.GetStride(2), k.c);
    EXPECT_EQ(b.GetRect(), RectT<int>(0, 0, 352, 288));
    EXPECT_EQ(b.GetBitsPerPixel(), 12u);
    // The whole of each plane is writable (the sanitizer run checks the sizes).
    std::fill_n(b.GetData(0), std::size_t(k.y) * 288, 1);
    std::fill_n(b.GetData(1), std::size_t(k.c) * 144, 2);
    std::fill_n(b.GetData(2), std::size_t(k.c) * 144, 3);
  }
}

// A packed stride is width times bytes per pixel unless minStride is larger: 10 wide YUV422 gives
// 20, and BGR24 with 31 keeps 31, unrounded.
TEST(Bitmap, PackedStridesByFormat) {
  struct Case {
    PixelFormat f;
    int minStride, stride, bpp;
  };
  const Case cases[] = {{PIX_FMT_YUV422, 0, 20, 16},  {PIX_FMT_YUV422, 64, 64, 16}, {PIX_FMT_RGB24, 0, 30, 24},
                        {PIX_FMT_BGR24, 31, 31, 24},  {PIX_FMT_RGBA32, 0, 40, 32},  {PIX_FMT_RGBA32, 8, 40, 32}};
  for (const Case& k : cases) {
    Bitmap b(k.f, 10, 3, k.minStride);
    ASSERT_EQ(b.GetNumPlanes(), 1u);
    EXPECT_EQ(b.GetStride(0), k.stride) << k.f;
    EXPECT_EQ(b.GetBitsPerPixel(), unsigned(k.bpp)) << k.f;
    // Packed formats have one plane, so plane 1 is out of range.
    EXPECT_THROW(b.GetStride(1), std::out_of_range);
  }
}

TEST(Bitmap, CreationWithoutAFormatThrows) {
  try {
    Bitmap b(PIX_FMT_NONE, 4, 4);
    FAIL();
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "Illegal creation of Bitmap object with PIX_FMT_NONE pixelformat");
  }
  // 7 is not a known format value, a negative width is refused, and an RGBA32 width of 1 << 30
  // needs a 2^32-byte stride.
  EXPECT_THROW(Bitmap(static_cast<PixelFormat>(7), 4, 4), std::domain_error);
  EXPECT_THROW(Bitmap(PIX_FMT_RGB24, -1, 4), std::domain_error);
  EXPECT_THROW(Bitmap(PIX_FMT_RGBA32, 1 << 30, 1), std::domain_error);  // stride beyond 32 bits
}

TEST(Bitmap, WrappingKeepsCallerPlanes) {
  std::vector<std::uint8_t> y(64 * 4), u(32 * 2), v(32 * 2);
  std::uint8_t* planes[] = {y.data(), u.data(), v.data()};
  {
    // Caller planes with luma stride 64 give chroma strides of 32, and the bitmap does not own
    // them.
    Bitmap b(PIX_FMT_YUV420P, 40, 4, 64, planes);
    EXPECT_FALSE(b.OwnsData());
    EXPECT_EQ(b.GetData(1), u.data());
    EXPECT_EQ(b.GetStride(0), 64);
    EXPECT_EQ(b.GetStride(2), 32);
  }  // destruction must not free the caller's planes
  // The vector is written after the bitmap is gone, which works only if the bitmap left the
  // caller's storage alone.
  y[0] = 1;
}

TEST(Bitmap, CopiesAreDeepAndKeepTheSourceStride) {
  // Width 36 with 12 padding bytes makes a 48-byte luma stride that the copy must keep.
  GuardedBitmap src(PIX_FMT_YUV420P, 36, 10, 12);
  FillPattern(src.bitmap(), 5);
  Bitmap copy(src.bitmap());
  EXPECT_TRUE(copy.OwnsData());
  EXPECT_EQ(copy.GetStride(0), src.bitmap().GetStride(0));
  EXPECT_NE(copy.GetData(0), src.bitmap().GetData(0));
  for (unsigned p = 0; p < 3; ++p) EXPECT_EQ(Rows(copy, p), Rows(src.bitmap(), p)) << p;

  // Assigning into a bitmap of another format and size makes it take over the source's format and
  // planes.
  Bitmap assigned(PIX_FMT_RGB24, 2, 2);
  assigned = copy;
  EXPECT_EQ(assigned.GetPixelFormat(), PIX_FMT_YUV420P);
  for (unsigned p = 0; p < 3; ++p) EXPECT_EQ(Rows(assigned, p), Rows(copy, p)) << p;
  assigned = assigned;  // self-assignment keeps the pixels
  EXPECT_EQ(Rows(assigned, 0), Rows(copy, 0));
}

TEST(Bitmap, CopyRefusesOtherFormatsAndSmallerDestinations) {
  Bitmap packed(PIX_FMT_YUV422, 16, 8), planar(PIX_FMT_YUV420P, 16, 8);
  FillPattern(packed, 1);
  FillPattern(planar, 2);
  const auto before = Rows(planar, 0);
  // Copy needs the same format and a destination at least as large; a refused copy leaves the
  // destination's pixels as they were.
  EXPECT_EQ(planar.Copy(packed), FormatMismatch);
  EXPECT_EQ(Rows(planar, 0), before);

  Bitmap small(PIX_FMT_YUV422, 8, 8);
  FillPattern(small, 3);
  const auto smallBefore = Rows(small, 0);
  EXPECT_EQ(small.Copy(packed), InvalidParameter);
  EXPECT_EQ(Rows(small, 0), smallBefore);

  // A larger destination takes the source's pixels at its own stride.
  GuardedBitmap large(PIX_FMT_YUV422, 20, 9, 4);
  // The 20 x 9 destination has stride 20 * 2 + 4 = 44; eight rows of 32 bytes are copied, and the
  // guards show nothing was written past the picture.
  EXPECT_EQ(large.bitmap().Copy(packed), Ok);
  for (int r = 0; r < 8; ++r)
    EXPECT_EQ(0, std::memcmp(large.bitmap().GetData(0) + r * large.bitmap().GetStride(0),
                             packed.GetData(0) + r * packed.GetStride(0), 32));
  EXPECT_TRUE(large.GuardsIntact());
}

TEST(Bitmap, ConvertFormatPairs) {
  Bitmap planar(PIX_FMT_YUV420P, 32, 8);
  FillPattern(planar, 9);
  Bitmap* result = nullptr;
  // Though the pair is NotSupported, the call still makes an RGB24 result, which the caller must
  // delete.
  EXPECT_EQ(planar.ConvertFormat(PIX_FMT_RGB24, result), NotSupported);
  ASSERT_NE(result, nullptr);  // the bitmap made by the call stays with the caller
  EXPECT_EQ(result->GetPixelFormat(), PIX_FMT_RGB24);
  delete result;

  // yuv420p -> yuv422 matches the kernel; back to yuv420p gives the planes again.
  Bitmap* packed = nullptr;
  ASSERT_EQ(planar.ConvertFormat(PIX_FMT_YUV422, packed), Ok);
  std::unique_ptr<Bitmap> packedOwner(packed);
  // 32 pixels x 2 bytes x 8 rows of packed output from the reference kernel.
  std::vector<std::uint8_t> expected(64 * 8);
  ConvertYUV420PToYUV422(planar.GetData(0), planar.GetData(1), planar.GetData(2), 32, 32, 8, expected.data(), 64);
  EXPECT_EQ(Rows(*packed, 0), expected);
  Bitmap* back = nullptr;
  ASSERT_EQ(packed->ConvertFormat(PIX_FMT_YUV420P, back), Ok);
  std::unique_ptr<Bitmap> backOwner(back);
  // Converting back to yuv420p gives every plane of the original exactly.
  for (unsigned p = 0; p < 3; ++p) EXPECT_EQ(Rows(*back, p), Rows(planar, p)) << p;

  // Same format: an assigned copy.
  Bitmap* same = nullptr;
  ASSERT_EQ(planar.ConvertFormat(PIX_FMT_YUV420P, same), Ok);
  std::unique_ptr<Bitmap> sameOwner(same);
  EXPECT_EQ(Rows(*same, 1), Rows(planar, 1));

  // A given result of the wrong format or size is refused.
  Bitmap wrong(PIX_FMT_RGBA32, 16, 8);
  Bitmap* wrongPtr = &wrong;
  // A given result is refused if its format differs from the target or, for RGBA32, its width is
  // 16 instead of 32.
  EXPECT_EQ(planar.ConvertFormat(PIX_FMT_YUV422, wrongPtr), InvalidParameter);
  EXPECT_EQ(planar.ConvertFormat(PIX_FMT_RGBA32, wrongPtr), InvalidParameter);
  Bitmap none;
  Bitmap* nonePtr = nullptr;
  EXPECT_EQ(none.ConvertFormat(PIX_FMT_RGB24, nonePtr), NotSupported);
  // An empty source yields NotSupported and, unlike the RGB24 case above, leaves the result null.
  EXPECT_EQ(nonePtr, nullptr);
  EXPECT_EQ(planar.ConvertFormat(PIX_FMT_NONE, nonePtr), NotSupported);
}

// A padded planar source converts to RGB32 exactly as a packed one does.
TEST(Bitmap, PlanarToRgbaReadsPaddedPlanes) {
  // Default stride here equals the width, while the guarded copy below has 16 padding bytes per
  // row.
  Bitmap packed(PIX_FMT_YUV420P, 48, 6);
  FillPattern(packed, 4);
  GuardedBitmap padded(PIX_FMT_YUV420P, 48, 6, 16);
  ASSERT_EQ(padded.bitmap().Copy(packed), Ok);
  GuardedBitmap outA(PIX_FMT_RGBA32, 48, 6, 8), outB(PIX_FMT_RGBA32, 48, 6, 8);
  Bitmap* a = &outA.bitmap();
  Bitmap* b = &outB.bitmap();
  ASSERT_EQ(packed.ConvertFormat(PIX_FMT_RGBA32, a), Ok);
  ASSERT_EQ(padded.bitmap().ConvertFormat(PIX_FMT_RGBA32, b), Ok);
  // Each row compared holds 48 * 32 / 8 = 192 picture bytes.
  EXPECT_EQ(Rows(*a, 0), Rows(*b, 0));
  EXPECT_TRUE(outA.GuardsIntact());
  EXPECT_TRUE(outB.GuardsIntact());
}

class BitmapFile : public ::testing::Test {
 protected:
  // The file name includes the process id, and TearDown removes it whether or not the test passed.
  std::string path_ = ::testing::TempDir() + "bitmap_raw_" + std::to_string(::getpid()) + ".raw";
  void TearDown() override { std::remove(path_.c_str()); }
  std::vector<std::uint8_t> FileBytes() const {
    std::vector<std::uint8_t> bytes;
    brantel::tool::ReadWholeFile(path_, brantel::tool::kMaxFileBytes, &bytes);
    return bytes;
  }
};

TEST_F(BitmapFile, SavesRowsWithoutPaddingAndLoadsThemBack) {
  for (PixelFormat f : {PIX_FMT_YUV420P, PIX_FMT_YUV422, PIX_FMT_RGB24, PIX_FMT_RGBA32}) {
    SCOPED_TRACE(f);
    GuardedBitmap src(f, 10, 6, 6);
    FillPattern(src.bitmap(), 11);
    ASSERT_EQ(src.bitmap().SaveToFile(path_.c_str()), Ok);
    std::vector<std::uint8_t> expected;
    // The file holds only picture rows, plane after plane: 10 x 6 yuv420p gives 60 + 15 + 15 = 90
    // bytes.
    for (unsigned p = 0; p < src.bitmap().GetNumPlanes(); ++p) {
      const auto rows = Rows(src.bitmap(), p);
      expected.insert(expected.end(), rows.begin(), rows.end());
    }
    EXPECT_EQ(FileBytes(), expected);

    // Loading into a bitmap with different padding shows rows are placed by the destination's
    // stride.
    GuardedBitmap dst(f, 10, 6, 2);
    ASSERT_EQ(dst.bitmap().LoadFromFile(path_.c_str()), Ok);
    for (unsigned p = 0; p < dst.bitmap().GetNumPlanes(); ++p) EXPECT_EQ(Rows(dst.bitmap(), p), Rows(src.bitmap(), p));
    EXPECT_TRUE(dst.GuardsIntact());
  }
}

TEST_F(BitmapFile, ShortAndLongFilesStayInsideThePlanes) {
  Bitmap b(PIX_FMT_YUV422, 8, 4);
  std::fill_n(b.GetData(0), 64, 7);
  {
    std::ofstream out(path_, std::ios::binary);
    out << std::string(20, 'x');
  }
  ASSERT_EQ(b.LoadFromFile(path_.c_str()), Ok);
  const auto rows = Rows(b, 0);
  // An 8 x 4 YUV422 plane holds 64 bytes; a 20-byte file fills the first 20 and the other 44 keep
  // their 7.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 'x'), 20);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 7), 44);
  {
    std::ofstream out(path_, std::ios::binary);
    out << std::string(1000, 'y');
  }
  GuardedBitmap g(PIX_FMT_YUV420P, 8, 4, 4);
  // A 1000-byte file is longer than the 48 picture bytes of an 8 x 4 yuv420p bitmap, yet the
  // guards stay intact and the load reports Ok.
  ASSERT_EQ(g.bitmap().LoadFromFile(path_.c_str()), Ok);
  EXPECT_TRUE(g.GuardsIntact());
}

TEST_F(BitmapFile, OpenAndCreateFailures) {
  Bitmap b(PIX_FMT_RGB24, 4, 4);
  EXPECT_EQ(b.LoadFromFile("/nonexistent/dir/file.raw"), FileOpenError);
  EXPECT_EQ(b.SaveToFile("/nonexistent/dir/file.raw"), FileCreateError);
  // A null path is reported as an open error.
  EXPECT_EQ(b.LoadFromFile(nullptr), FileOpenError);
}

TEST(Bitmap, IgnoredOperationsReturnOk) {
  Bitmap b(PIX_FMT_RGB24, 4, 4);
  // These calls report Ok yet leave the size and format unchanged.
  EXPECT_EQ(b.ConvertFormat(PIX_FMT_YUV422), Ok);
  EXPECT_EQ(b.Crop({0, 0, 2, 2}), Ok);
  EXPECT_EQ(b.Resize(2, 2), Ok);
  EXPECT_EQ(b.Resize(SizeT<int>(2, 2)), Ok);
  EXPECT_EQ(b.GetWidth(), 4);
  EXPECT_EQ(b.GetPixelFormat(), PIX_FMT_RGB24);
}

TEST(ImagingBase, ArraysComeFromTheRawHeap) {
  Bitmap* many = new Bitmap[3];
  ASSERT_NE(many, nullptr);
  delete[] many;
  // This form of new passes the file name and line to the class's allocation operator.
  Bitmap* one = new (__FILE__, __LINE__) Bitmap(PIX_FMT_RGB24, 2, 2);
  delete one;
}

}  // namespace
}  // namespace brantel::imaging
