// CJpeg2000Decoder against opj_decompress's decode of the same pictures
// (reference.md5, made by tests/fixtures/make_j2k_audio_fixtures.sh), and
// its modes, fields, slices and failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture_files.h"
#include "panvex/jpeg2000_decoder.h"
#include "panvex/panvex.h"

namespace brantel {
namespace {

using testing::Md5Hex;
using testing::ReadFixture;
using testing::ReadMd5List;
using Bytes = std::vector<unsigned char>;

// Reads a JPEG 2000 fixture. An empty read is reported as a test failure, but the bytes are still
// returned.
Bytes Picture(const std::string& name) {
  Bytes bytes = ReadFixture("jpeg2000/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

// Sums are keyed "name.cN" and loaded once. A key that is not found yields "missing", which cannot
// equal an MD5, so the comparison fails visibly.
std::string Reference(const std::string& name, int component) {
  static const auto sums = ReadMd5List("jpeg2000/reference.md5");
  auto it = sums.find(name + ".c" + std::to_string(component));
  return it == sums.end() ? "missing" : it->second;
}

// Component c (0 luma, 1 and 2 chroma) of a packed U Y V Y picture.
Bytes Unpack(const unsigned char* packed, unsigned width, unsigned height, int c) {
  Bytes plane;
  const unsigned offset = c == 0 ? 1 : c == 1 ? 0 : 2;
  const unsigned gap = c == 0 ? 2 : 4;
  for (unsigned i = offset; i < width * height * 2; i += gap) plane.push_back(packed[i]);
  return plane;
}

// Every second row of a plane.
Bytes EvenRows(const Bytes& plane, unsigned width) {
  Bytes rows;
  for (std::size_t r = 0; r * width < plane.size(); r += 2)
    rows.insert(rows.end(), plane.begin() + r * width, plane.begin() + (r + 1) * width);
  return rows;
}

class Jpeg2000Decoder : public ::testing::Test {
 protected:
  // The decoder gets pointers to width_ and height_, so every decode reports its picture size into
  // these members.
  Jpeg2000Decoder() {
    JPEG2000_DECODER_EXTRA extra{&width_, &height_};
    decoder_.SetParams(false, &extra);
  }
  CJpeg2000Decoder decoder_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

TEST_F(Jpeg2000Decoder, PackedEqualsReferenceDecodeOfEveryComponent) {
  for (const char* name : {"yuv422_704x576.jp2", "yuv422_352x288.jp2", "bars422_352x288.jp2"}) {
    SCOPED_TRACE(name);
    Bytes jp2 = Picture(name);
    // The buffer is big enough for a 2048x1536 picture. An outSize of 0 sets no capacity limit
    // here as well.
    std::vector<unsigned char> out(2048 * 1536 * 2);
    int outSize = 0;
    unsigned long secondField = 0;
    ASSERT_EQ(decoder_.Decode(jp2.data(), static_cast<long>(jp2.size()), out.data(), outSize, secondField), 0);
    // The packed output has two bytes per pixel.
    ASSERT_EQ(static_cast<unsigned>(outSize), width_ * height_ * 2);
    EXPECT_EQ(secondField, 0u);
    for (int c = 0; c < 3; ++c) {
      Bytes plane = Unpack(out.data(), width_, height_, c);
      EXPECT_EQ(Md5Hex(plane.data(), plane.size()), Reference(name, c)) << "component " << c;
    }
  }
}

// The planar form turns the 4:2:2 picture into 4:2:0: for 704x576, chroma becomes 352x288 with a
// 352 stride. With no second field, entry 3 stays null with size 0.
TEST_F(Jpeg2000Decoder, PlanarHalvesTheChromaRows) {
  Bytes jp2 = Picture("yuv422_704x576.jp2");
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  ASSERT_EQ(decoder_.DecodePlanar(jp2.data(), static_cast<long>(jp2.size()), nullptr, 0, planes, sizes, strides), 0);
  EXPECT_EQ(width_, 704u);
  EXPECT_EQ(height_, 576u);
  EXPECT_EQ(sizes[0], 704 * 576);
  EXPECT_EQ(sizes[1], 352 * 288);
  EXPECT_EQ(sizes[2], 352 * 288);
  EXPECT_EQ(strides[0], 704u);
  EXPECT_EQ(strides[1], 352u);
  EXPECT_EQ(strides[2], 352u);
  EXPECT_EQ(planes[3], nullptr);
  EXPECT_EQ(sizes[3], 0);
  EXPECT_EQ(Md5Hex(planes[0], sizes[0]), Reference("yuv422_704x576.jp2", 0));
  const Bytes u(planes[1], planes[1] + sizes[1]);
  const Bytes v(planes[2], planes[2] + sizes[2]);

  // The chroma rows kept are the even rows of the full chroma components.
  std::vector<unsigned char> packed(704 * 576 * 2);
  int outSize = static_cast<int>(packed.size());
  unsigned long secondField = 0;
  ASSERT_EQ(decoder_.Decode(jp2.data(), static_cast<long>(jp2.size()), packed.data(), outSize, secondField), 0);
  // 704 * 576 * 2 = 811008 bytes.
  EXPECT_EQ(outSize, 811008);
  // The planar chroma rows are the even rows of the full 4:2:2 chroma taken from the packed
  // decode.
  EXPECT_EQ(u, EvenRows(Unpack(packed.data(), 704, 576, 1), 352));
  EXPECT_EQ(v, EvenRows(Unpack(packed.data(), 704, 576, 2), 352));
}

TEST_F(Jpeg2000Decoder, SecondFieldFollowsTheFirst) {
  Bytes first = Picture("yuv422_352x288.jp2");
  Bytes second = Picture("bars422_352x288.jp2");
  Bytes frame = first;
  frame.insert(frame.end(), second.begin(), second.end());
  std::vector<unsigned char> out(352 * 288 * 4);
  int outSize = 0;
  // On input this is the byte length of the trailing field. On output it becomes the offset of the
  // second picture in out: 352 * 288 * 2 = 202752.
  unsigned long secondField = second.size();
  ASSERT_EQ(decoder_.Decode(frame.data(), static_cast<long>(frame.size()), out.data(), outSize, secondField), 0);
  EXPECT_EQ(outSize, 352 * 288 * 4);
  EXPECT_EQ(secondField, 352u * 288 * 2);
  Bytes luma2 = Unpack(out.data() + 352 * 288 * 2, 352, 288, 0);
  EXPECT_EQ(Md5Hex(luma2.data(), luma2.size()), Reference("bars422_352x288.jp2", 0));

  // The planar form takes the second field separately.
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  // With no first field, entries 0 to 2 stay empty and the second field's luma lands in entry 3.
  ASSERT_EQ(decoder_.DecodePlanar(nullptr, 0, second.data(), static_cast<long>(second.size()), planes, sizes, strides),
            0);
  EXPECT_EQ(planes[0], nullptr);
  EXPECT_EQ(sizes[3], 352 * 288);
  EXPECT_EQ(Md5Hex(planes[3], sizes[3]), Reference("bars422_352x288.jp2", 0));
  EXPECT_EQ(width_, 352u);  // reported from the second field
}

TEST_F(Jpeg2000Decoder, CapacityOfTheCallersBufferIsRespected) {
  Bytes jp2 = Picture("yuv422_352x288.jp2");
  std::vector<unsigned char> out(352 * 288 * 2 + 16, 0xEE);
  // One byte short of a packed 352x288 picture. The call fails and out[0] keeps its 0xEE fill.
  int outSize = 352 * 288 * 2 - 1;
  unsigned long secondField = 0;
  EXPECT_EQ(decoder_.Decode(jp2.data(), static_cast<long>(jp2.size()), out.data(), outSize, secondField), -1);
  EXPECT_EQ(out[0], 0xEE);
  // A second field larger than the frame is refused.
  outSize = 0;
  secondField = jp2.size() + 1;
  EXPECT_EQ(decoder_.Decode(jp2.data(), static_cast<long>(jp2.size()), out.data(), outSize, secondField), -1);
  EXPECT_EQ(decoder_.Decode(jp2.data(), static_cast<long>(jp2.size()), nullptr, outSize, secondField), -1);
}

// Every bad input is tried through both the packed and the slice paths.
TEST_F(Jpeg2000Decoder, BadPicturesFail) {
  Bytes grey = Picture("grey_352x288.jp2");
  Bytes good = Picture("yuv422_352x288.jp2");
  Bytes truncated(good.begin(), good.begin() + good.size() / 2);
  Bytes damaged = good;
  // Flips bits in every 97th byte from offset 200 onward, leaving the header bytes intact.
  for (std::size_t i = 200; i < damaged.size(); i += 97) damaged[i] ^= 0x5A;
  Bytes noise(5000);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>(i * 131 + 7);
  // Only the first 40 bytes of a valid file.
  Bytes header(good.begin(), good.begin() + 40);

  struct Case {
    const char* what;
    const Bytes* data;
  };
  const Case cases[] = {{"greyscale", &grey}, {"truncated", &truncated}, {"header only", &header},
                        {"noise", &noise},    {"damaged", &damaged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data = *c.data;
    std::vector<unsigned char> out(2048 * 1536 * 2);
    int outSize = 0;
    unsigned long secondField = 0;
    const int packed = decoder_.Decode(data.data(), static_cast<long>(data.size()), out.data(), outSize, secondField);
    VideoSlice slice;
    slice.data = data.data();
    slice.size = data.size();
    // The same bytes go through the slice path, so the two results can be compared.
    const int planar = decoder_.DecodeSlicesPlanar(&slice, 1);
    if (c.data == &damaged) {
      // Damage in the coded data may still decode to a (wrong) picture;
      // either way the result is consistent and nothing overruns.
      EXPECT_EQ(packed == 0, planar == 0);
      continue;
    }
    EXPECT_EQ(packed, -1);
    EXPECT_EQ(planar, -1);
    EXPECT_EQ(slice.y, nullptr);
  }
  // The decoder is still good for a valid picture afterwards.
  VideoSlice slice;
  slice.data = good.data();
  slice.size = good.size();
  // A valid picture still decodes after all the failures.
  EXPECT_EQ(decoder_.DecodeSlicesPlanar(&slice, 1), 0);
  EXPECT_EQ(slice.width, 352u);
}

TEST_F(Jpeg2000Decoder, SlicesReuseTheirObjects) {
  Bytes a = Picture("yuv422_352x288.jp2");
  Bytes b = Picture("bars422_352x288.jp2");
  VideoSlice tiles[3];
  const Bytes* sources[3] = {&a, &b, &a};
  for (int i = 0; i < 3; ++i) {
    // Positions 0, 1 and 2 are columns of row 0. Each tile gets its own slice decoder object.
    tiles[i].position = static_cast<unsigned long>(i);
    tiles[i].data = const_cast<unsigned char*>(sources[i]->data());
    tiles[i].size = sources[i]->size();
  }
  ASSERT_EQ(decoder_.DecodeSlicesPlanar(tiles, 3), 0);
  EXPECT_EQ(decoder_.SliceDecoderCount(), 3u);
  // Tiles 0 and 2 hold the same picture but get separate planes, one store per object.
  EXPECT_NE(tiles[0].y, tiles[2].y);
  EXPECT_EQ(Md5Hex(tiles[1].y, tiles[1].ySize), Reference("bars422_352x288.jp2", 0));
  unsigned char* firstPlane = tiles[0].y;

  VideoSlice one;
  one.data = b.data();
  one.size = b.size();
  ASSERT_EQ(decoder_.DecodeSlicesPlanar(&one, 1), 0);
  // Decoding fewer slices keeps all three objects. The one slice goes to the first object.
  EXPECT_EQ(decoder_.SliceDecoderCount(), 3u);
  EXPECT_EQ(one.y, firstPlane);  // the first object's plane, same size: reused
  EXPECT_EQ(Md5Hex(one.y, one.ySize), Reference("bars422_352x288.jp2", 0));
  // The slice path gives 4:2:0 chroma: 176 x 144 for a 352x288 picture.
  EXPECT_EQ(one.uSize, 176u * 144);
  EXPECT_EQ(one.height, 288u);

  // A slice without data succeeds with no picture.
  VideoSlice empty;
  ASSERT_EQ(decoder_.DecodeSlicesPlanar(&empty, 1), 0);
  EXPECT_EQ(empty.y, nullptr);
}

TEST_F(Jpeg2000Decoder, FixedAnswers) {
  // This decoder answers FirstTime false even before any decode, refuses a rescale callback, and
  // reports itself as a video decoder.
  EXPECT_FALSE(decoder_.FirstTime());
  EXPECT_FALSE(decoder_.SetRescaleCallback([](int*, int*) { return true; }));
  EXPECT_EQ(decoder_.GetDecoderType(), DECODER_VIDEO);
}

}  // namespace
}  // namespace brantel

namespace brantel {
namespace {

// CPanvex creates the decoder for TYPE_JPEG2000; its default slice assembly
// puts each tile where its position says.
TEST(Jpeg2000InPanvex, TilesAssembleIntoOnePicture) {
  CPanvex panvex(TYPE_JPEG2000);
  EXPECT_FALSE(panvex.FirstTime());  // answered by the JPEG 2000 decoder
  Bytes a = Picture("yuv422_352x288.jp2");
  Bytes b = Picture("bars422_352x288.jp2");
  VideoSlice tiles[4];
  for (int i = 0; i < 4; ++i) {
    Bytes& source = i == 3 ? b : a;
    // The low byte is the column and bits 8 and up are the row: tiles at 0x000, 0x001, 0x100 and
    // 0x101. Tile 3, the bars picture, sits at column 1, row 1.
    tiles[i].position = static_cast<unsigned long>((i % 2) | (i / 2) << 8);
    tiles[i].data = source.data();
    tiles[i].size = source.size();
  }
  // 2 columns x 2 rows of 352x288 tiles make 704x576.
  Ptr<CRCImgAutoBuffer> picture = panvex.DecodeSlicesPlanar(tiles, 4, 2, 2);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_EQ(picture->width(), 704u);
  EXPECT_EQ(picture->height(), 576u);
  // Luma of the tile at column 1, row 1 (the bars picture).
  const unsigned char* y = (*picture)[PLANE_Y];
  Bytes tile;
  // Copies luma rows 288 to 575, columns 352 to 703, from a picture whose row length is 704.
  for (int row = 0; row < 288; ++row) tile.insert(tile.end(), y + (288 + row) * 704 + 352, y + (288 + row) * 704 + 704);
  EXPECT_EQ(Md5Hex(tile.data(), tile.size()), Reference("bars422_352x288.jp2", 0));
}

// The picture form sizes its store from the caller's width and height; a
// larger picture than announced is refused rather than written past it.
TEST(Jpeg2000InPanvex, PictureStoreBoundsTheDecode) {
  CPanvex panvex(TYPE_JPEG2000);
  Bytes a = Picture("yuv422_352x288.jp2");
  unsigned long secondField = 0;
  // The caller announces 352x288, and the store is sized to that picture packed: 352 * 288 * 2
  // bytes.
  Ptr<CRCImgAutoBuffer> picture = panvex.Decode(a.data(), static_cast<long>(a.size()), secondField, 352, 288);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_EQ(picture->sizeImg(), 352u * 288 * 2);
  EXPECT_FALSE(picture->interlaced());
  Bytes luma = Unpack((*picture)[PLANE_Y], 352, 288, 0);
  EXPECT_EQ(Md5Hex(luma.data(), luma.size()), Reference("yuv422_352x288.jp2", 0));
  secondField = 0;
  // Announcing 176x144 for a 352x288 picture gives no picture.
  EXPECT_TRUE(panvex.Decode(a.data(), static_cast<long>(a.size()), secondField, 176, 144).IsNull());
}

}  // namespace
}  // namespace brantel
