// The operations IVideoDecoder implements on top of a decoder's slots 5, 6
// and 9, driven through a small scripted decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "panvex/ivideo_decoder.h"

namespace brantel {
namespace {

// Produces planes whose bytes tell the slice (or field) they belong to.
class ScriptedDecoder : public IVideoDecoder {
 public:
  using IVideoDecoder::Decode;
  using IVideoDecoder::DecodePlanar;
  using IVideoDecoder::DecodeSlicesPlanar;

  // When nonzero, each slot returns this instead of decoding, which drives the failure paths.
  int result = 0;
  // Makes slot 9 throw, which exercises how the caller handles an exception.
  bool throwInSlices = false;
  // Number of 0x42 bytes slot 5 writes and reports back as outSize.
  int bytesToWrite = 0;                // slot 5
  // Reported as secondField. PackedPictureFromSlotFive reads it as the size of the first field.
  unsigned long secondFieldOut = 0;    // slot 5
  int lastOutSize = -1;                // capacity seen by slot 5
  unsigned sliceWidth = 0, sliceHeight = 0;
  // The default ~0u lets every slice produce a picture.
  unsigned slicesWithPictures = ~0u;   // slices after this index produce none

  void SetDecoderConfiguration(const void*, unsigned) override {}
  void SetParams(bool, void*) override {}

  // Records the capacity the caller offers, then writes bytesToWrite bytes of 0x42 and reports the
  // scripted second field.
  int Decode(void*, long, void* out, int& outSize, unsigned long& secondField) override {
    lastOutSize = outSize;
    if (result != 0) return result;
    std::memset(out, 0x42, bytesToWrite);
    outSize = bytesToWrite;
    secondField = secondFieldOut;
    return 0;
  }

  // Hands out its own three planes: Y is 64 bytes of 1 with stride 8, and U and V are 16 bytes of
  // 2 and 3 with stride 4. The planes stay owned by the decoder, so callers copy from them.
  int DecodePlanar(void*, long, void* data2, long size2, unsigned char** const planes, int* const sizes,
                   unsigned long* const strides) override {
    // The planar default is expected to pass no second input buffer.
    EXPECT_EQ(data2, nullptr);
    EXPECT_EQ(size2, 0);
    if (result != 0) return result;
    for (int i = 0; i < 3; ++i) {
      planes[i] = m_planes[i].data();
      sizes[i] = static_cast<int>(m_planes[i].size());
      strides[i] = i == 0 ? 8 : 4;
    }
    return 0;
  }

  // Slice i gets Y bytes 10 + i, U 100 + i and V 200 + i, so a pixel in the result tells which
  // slice it came from.
  int DecodeSlicesPlanar(VideoSlice* slices, unsigned count) override {
    if (throwInSlices) throw std::runtime_error("decoder fault");
    if (result != 0) return result;
    // The planes live in members, so the pointers written into slices stay valid after return
    // until the next call; assign discards the previous call's planes.
    m_sliceY.assign(count, std::vector<unsigned char>(sliceWidth * sliceHeight));
    // Each chroma plane is a quarter of luma: half the width and half the height.
    m_sliceU.assign(count, std::vector<unsigned char>(sliceWidth * sliceHeight / 4));
    // V starts as a copy of U's sizes; its bytes are set below.
    m_sliceV = m_sliceU;
    for (unsigned i = 0; i < count; ++i) {
      // Slices from index slicesWithPictures on are left as the caller passed them.
      if (i >= slicesWithPictures) continue;
      std::memset(m_sliceY[i].data(), 10 + i, m_sliceY[i].size());
      std::memset(m_sliceU[i].data(), 100 + i, m_sliceU[i].size());
      std::memset(m_sliceV[i].data(), 200 + i, m_sliceV[i].size());
      VideoSlice& s = slices[i];
      s.y = m_sliceY[i].data();
      s.u = m_sliceU[i].data();
      s.v = m_sliceV[i].data();
      s.yStride = sliceWidth;
      s.uStride = s.vStride = sliceWidth / 2;
      s.width = sliceWidth;
      s.height = sliceHeight;
    }
    return 0;
  }

  bool FirstTime() override { return false; }
  bool SetRescaleCallback(RescaleCallback) override { return false; }

 private:
  std::vector<unsigned char> m_planes[3] = {std::vector<unsigned char>(64, 1), std::vector<unsigned char>(16, 2),
                                            std::vector<unsigned char>(16, 3)};
  std::vector<std::vector<unsigned char>> m_sliceY, m_sliceU, m_sliceV;
};

// Packs a tile's column into the low 8 bits and its row above them, e.g. Position(1, 1) = 0x101 =
// 257.
unsigned long Position(unsigned column, unsigned row) { return column | row << 8; }

// Assumes the Y plane's stride equals the picture width.
unsigned char PixelY(const CRCImgAutoBuffer& picture, unsigned x, unsigned line) {
  return static_cast<const unsigned char*>(picture[PLANE_Y])[line * picture.width() + x];
}

// Assumes a U stride of half the picture width, and takes line in chroma rows, which number half
// the luma rows.
unsigned char PixelU(const CRCImgAutoBuffer& picture, unsigned x, unsigned line) {
  return static_cast<const unsigned char*>(picture[PLANE_U])[line * picture.width() / 2 + x];
}

TEST(VideoDecoderDefaults, DecoderTypeIsVideo) {
  ScriptedDecoder decoder;
  EXPECT_EQ(decoder.GetDecoderType(), DECODER_VIDEO);
}

TEST(VideoDecoderDefaults, PackedPictureFromSlotFive) {
  ScriptedDecoder decoder;
  // 256 bytes, two per pixel for 16 x 8. The second field is said to start at 128, half of them.
  decoder.bytesToWrite = 2 * 16 * 8;
  decoder.secondFieldOut = 2 * 16 * 4;
  unsigned long secondField = 0;
  Ptr<CRCImgAutoBuffer> picture = decoder.Decode(nullptr, 10, secondField, 16, 8);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_EQ(decoder.lastOutSize, 2 * 16 * 8);  // the store's capacity
  EXPECT_EQ(picture->sizeImg(), 2u * 16 * 4);  // the first field
  EXPECT_TRUE(picture->interlaced());
  EXPECT_EQ(picture->width(), 16u);
  EXPECT_EQ(picture->height(), 8u);
  EXPECT_FALSE(picture->isPlanar());
  // The bytes slot 5 wrote land in the picture's Y plane.
  EXPECT_EQ(static_cast<const unsigned char*>((*picture)[PLANE_Y])[0], 0x42);
}

TEST(VideoDecoderDefaults, PackedPictureFailures) {
  ScriptedDecoder decoder;
  unsigned long secondField = 0;
  // A slot-5 failure becomes a null picture rather than a status.
  decoder.result = -1;
  EXPECT_TRUE(decoder.Decode(nullptr, 10, secondField, 16, 8).IsNull());
  decoder.result = 0;
  EXPECT_TRUE(decoder.Decode(nullptr, 10, secondField, 0, 0).IsNull());  // no store
  decoder.bytesToWrite = 16;
  decoder.secondFieldOut = 32;  // more than was written
  EXPECT_TRUE(decoder.Decode(nullptr, 10, secondField, 16, 8).IsNull());
}

TEST(VideoDecoderDefaults, PlanarIntoOneBufferWhenUIsNull) {
  ScriptedDecoder decoder;
  std::vector<unsigned char> out(200, 0);
  void* y = out.data();
  void* u = nullptr;
  void* v = nullptr;
  int ySize = 0, uSize = 0, vSize = 0;
  unsigned long stride = 0;
  // With u null, the planes are packed into y back to back: Y at 0..63, U at 64..79 and V at
  // 80..95, and ySize reports all 96 bytes.
  ASSERT_EQ(decoder.DecodePlanar(nullptr, 1, y, ySize, u, uSize, v, vSize, stride), 0);
  EXPECT_EQ(ySize, 96);
  EXPECT_EQ(uSize, 16);
  EXPECT_EQ(vSize, 16);
  // The stride returned is the Y plane's, which is 8.
  EXPECT_EQ(stride, 8u);
  EXPECT_EQ(out[63], 1);
  EXPECT_EQ(out[64], 2);
  EXPECT_EQ(out[80], 3);
  EXPECT_EQ(out[95], 3);
  // Nothing past the 96 copied bytes is written.
  EXPECT_EQ(out[96], 0);
}

TEST(VideoDecoderDefaults, PlanarIntoSeparateBuffers) {
  ScriptedDecoder decoder;
  std::vector<unsigned char> yb(64), ub(16), vb(16);
  void* y = yb.data();
  void* u = ub.data();
  void* v = vb.data();
  int ySize = 0, uSize = 0, vSize = 0;
  unsigned long stride = 0;
  ASSERT_EQ(decoder.DecodePlanar(nullptr, 1, y, ySize, u, uSize, v, vSize, stride), 0);
  // With separate buffers, ySize covers only the Y plane.
  EXPECT_EQ(ySize, 64);
  EXPECT_EQ(ub[15], 2);
  EXPECT_EQ(vb[0], 3);
  decoder.result = -1;
  // A failing slot 6 is passed on as the same status.
  EXPECT_EQ(decoder.DecodePlanar(nullptr, 1, y, ySize, u, uSize, v, vSize, stride), -1);
}

TEST(VideoDecoderDefaults, TwoFieldsMakeAnInterlacedPicture) {
  ScriptedDecoder decoder;
  decoder.sliceWidth = 352;
  decoder.sliceHeight = 144;
  VideoSlice slices[2];
  slices[1].position = Position(0, 1);  // the second field goes below the first
  // A 0 x 0 grid with two slices is taken as the two fields of one interlaced picture.
  Ptr<CRCImgAutoBuffer> picture = decoder.DecodeSlicesPlanar(slices, 2, 0, 0);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_TRUE(picture->interlaced());
  EXPECT_TRUE(picture->isPlanar());
  EXPECT_EQ(picture->width(), 352u);
  // Height is one field's 144 rows, while the store holds both fields: 352 x 288 x 3 / 2 = 152064
  // bytes. sizeImg, 50688, is one field's Y.
  EXPECT_EQ(picture->height(), 144u);
  EXPECT_EQ(picture->GetStoreSize(), 352u * 288 * 3 / 2);
  EXPECT_EQ(picture->sizeImg(), 352u * 144);
  EXPECT_EQ(PixelY(*picture, 0, 0), 10);
  EXPECT_EQ(PixelY(*picture, 351, 143), 10);
  // Picture row 144 is the first row of the second field, which is filled with 11.
  EXPECT_EQ(PixelY(*picture, 0, 144), 11);
  EXPECT_EQ(PixelY(*picture, 351, 287), 11);
  // Chroma rows 0..71 belong to the first field and rows from 72 to the second, since each field's
  // chroma is 72 rows high.
  EXPECT_EQ(PixelU(*picture, 0, 71), 100);
  EXPECT_EQ(PixelU(*picture, 0, 72), 101);
}

TEST(VideoDecoderDefaults, ASecondSliceWithoutPictureMakesAProgressiveOne) {
  ScriptedDecoder decoder;
  decoder.sliceWidth = 352;
  decoder.sliceHeight = 144;
  // Only slice 0 produces planes.
  decoder.slicesWithPictures = 1;
  VideoSlice slices[2];
  slices[1].position = Position(0, 1);
  Ptr<CRCImgAutoBuffer> picture = decoder.DecodeSlicesPlanar(slices, 2, 0, 0);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_FALSE(picture->interlaced());
  // The store is sized for one 352 x 144 picture, 76032 bytes, so the pictureless second slice
  // adds nothing.
  EXPECT_EQ(picture->GetStoreSize(), 352u * 144 * 3 / 2);
}

TEST(VideoDecoderDefaults, FourTilesMakeAGrid) {
  ScriptedDecoder decoder;
  decoder.sliceWidth = 176;
  decoder.sliceHeight = 144;
  VideoSlice slices[4];
  slices[0].position = Position(0, 0);
  slices[1].position = Position(1, 0);
  slices[2].position = Position(0, 1);
  slices[3].position = Position(1, 1);
  // A 2 x 2 grid of 176 x 144 tiles gives a 352 x 288 progressive picture. The tile at (column,
  // row) lands at x = 176 x column and y = 144 x row.
  Ptr<CRCImgAutoBuffer> picture = decoder.DecodeSlicesPlanar(slices, 4, 2, 2);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_FALSE(picture->interlaced());
  EXPECT_EQ(picture->width(), 352u);
  EXPECT_EQ(picture->height(), 288u);
  EXPECT_EQ(picture->sizeImg(), 352u * 288);
  const struct {
    unsigned x, line;
    unsigned char value;
  } probes[] = {{0, 0, 10}, {175, 143, 10}, {176, 0, 11}, {351, 143, 11}, {0, 144, 12}, {176, 144, 13}, {351, 287, 13}};
  for (const auto& p : probes) EXPECT_EQ(PixelY(*picture, p.x, p.line), p.value) << p.x << "," << p.line;
  // Chroma tiles are 88 wide and 72 high. U column 88 is tile 1's first, and column 87 at row 72
  // belongs to tile 2.
  EXPECT_EQ(PixelU(*picture, 88, 0), 101);
  EXPECT_EQ(PixelU(*picture, 87, 72), 102);
}

TEST(VideoDecoderDefaults, SlicesFailures) {
  ScriptedDecoder decoder;
  decoder.sliceWidth = 176;
  decoder.sliceHeight = 144;
  VideoSlice slices[4];
  // A count of 0 gives a null picture.
  EXPECT_TRUE(decoder.DecodeSlicesPlanar(slices, 0, 0, 0).IsNull());
  decoder.result = -1;
  EXPECT_TRUE(decoder.DecodeSlicesPlanar(slices, 1, 0, 0).IsNull());
  decoder.result = 0;
  decoder.throwInSlices = true;
  // The exception thrown by slot 9 does not leave DecodeSlicesPlanar; it comes back as a null
  // picture.
  EXPECT_TRUE(decoder.DecodeSlicesPlanar(slices, 1, 0, 0).IsNull());
  decoder.throwInSlices = false;
  // A tile placed outside a 2 x 2 grid would be written past the picture.
  slices[1].position = Position(2, 0);
  // Column 2 is past a grid whose columns are 0 and 1.
  EXPECT_TRUE(decoder.DecodeSlicesPlanar(slices, 2, 2, 2).IsNull());
  // No first picture: a picture of 0 x 0 has no store.
  decoder.slicesWithPictures = 0;
  VideoSlice empty[1];
  decoder.sliceWidth = 0;
  EXPECT_TRUE(decoder.DecodeSlicesPlanar(empty, 1, 0, 0).IsNull());
}

}  // namespace
}  // namespace brantel
