// Wavelet conversions on the library's own engine, and the small helpers.
#include <gtest/gtest.h>

#include <common/byte_reader.h>
#include <winapi/cpu.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ondrel_core/engine.h"
#include "ondrel_core/key_stream.h"
#include "moving_pictures.h"
#include "quillet/wavelet_utils.h"

namespace {

using brantel::quillet::testing::MakeMovingFrame;

class WaveletUtils : public ::testing::Test {
 protected:
  // The stream of moving frame 3 is built once for the whole suite and held on the heap until
  // TearDownTestSuite deletes it, so each test reads the same bytes and none may keep a pointer
  // into it past the suite.
  static void SetUpTestSuite() { image_ = new std::vector<uint8_t>(MakeMovingFrame(3).wavelet); }
  static void TearDownTestSuite() { delete image_; }

  // The reference: a separate engine instance's WaveletDecompress.
  static std::vector<uint8_t> EngineDecode(std::vector<uint8_t> src, unsigned short width, unsigned short* w,
                                           unsigned short* h, unsigned short height = 288, bool lumaOnly = false) {
    // A single static engine serves every reference decode; the conversions under test are
    // compared byte for byte against what it produces.
    static brantel::ondrel::Engine engine;
    // The buffer is sized for the largest picture, 720 x 576 at two bytes per pixel, whatever
    // width is asked for; unwritten bytes stay zero.
    std::vector<uint8_t> out(720 * 576 * 2, 0);
    *w = width;
    *h = height;
    // The source is always given as 720 x 288; w and h go in as the requested size and come back
    // as the size actually produced, and a null return marks a failed decode.
    EXPECT_NE(engine.Decompress(src.data(), src.size(), 720, 288, out.data(), w, h, lumaOnly), nullptr);
    // Rows are 2 x the requested width apart (the output may be narrower).
    out.resize(static_cast<size_t>(std::max(width, *w)) * *h * 2);
    // Example: asking for width 24 returns w = 16 and h = 18, so the vector keeps 24 * 18 * 2 =
    // 864 bytes with rows 48 bytes apart.
    return out;
  }

  static std::vector<uint8_t>* image_;
};
std::vector<uint8_t>* WaveletUtils::image_ = nullptr;

TEST_F(WaveletUtils, ConvertWL2YUVRoundsTheWidthDownToEight) {
  std::vector<uint8_t> out(720 * 288 * 2, 0);
  // 364 is not a multiple of eight; the conversion rounds it down to 45 * 8 = 360 and writes that
  // back into w.
  unsigned short w = 364, h = 288;
  ASSERT_EQ(ConvertWL2YUV(image_->data(), image_->size(), 720, 288, out.data(), w, h, false), out.data());
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 288);
  unsigned short ew, eh;
  // The reference is decoded at 360 directly, so a correct rounding gives identical bytes.
  const auto expected = EngineDecode(*image_, 360, &ew, &eh);
  // out was allocated at full 720-wide size and is cut to the reference's length before the
  // whole-vector comparison.
  out.resize(expected.size());
  EXPECT_EQ(out, expected);
}

// Every size and luma only, byte for byte as the engine decodes them.
TEST_F(WaveletUtils, ConvertWL2YUVSizes) {
  // Each case pairs the requested size with the size the conversion must report back.
  struct Case {
    unsigned short width, height, outWidth, outHeight;
    bool lumaOnly;
  } cases[] = {{720, 288, 720, 288, false}, {360, 288, 360, 288, false}, {176, 144, 176, 144, false},
               {88, 72, 88, 72, false},     {720, 576, 720, 576, false}, {720, 288, 720, 288, true},
               {720, 576, 720, 576, true},  {176, 144, 176, 144, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.lumaOnly ? " luma only" : ""));
    // Prefilled with 0x55 rather than the reference's zeros, so a byte the conversion fails to
    // write in the compared range is unlikely to match.
    std::vector<uint8_t> out(720 * 576 * 2, 0x55);
    unsigned short w = c.width, h = c.height;
    ASSERT_NE(ConvertWL2YUV(image_->data(), image_->size(), 720, 288, out.data(), w, h, c.lumaOnly), nullptr);
    EXPECT_EQ(w, c.outWidth);
    EXPECT_EQ(h, c.outHeight);
    unsigned short ew, eh;
    const auto expected = EngineDecode(*image_, c.width, &ew, &eh, c.height, c.lumaOnly);
    // Both calls must report the same size before the bytes are compared, since the row layout
    // depends on it.
    ASSERT_EQ(ew, w);
    ASSERT_EQ(eh, h);
    out.resize(expected.size());
    EXPECT_EQ(out, expected);
  }
}

TEST_F(WaveletUtils, ConvertWL2YUVFailures) {
  std::vector<uint8_t> out(720 * 288 * 2, 0);
  unsigned short w = 720, h = 288;
  // A null output buffer makes the conversion return null instead of writing.
  EXPECT_EQ(ConvertWL2YUV(image_->data(), image_->size(), 720, 288, nullptr, w, h, false), nullptr);
  std::vector<uint8_t> bad = *image_;
  bad[7] = 0x42;  // field flag
  // Byte 7 set to 0x42, outside the 0x40 and 0x41 accepted in the interleave test, makes the
  // conversion return null.
  EXPECT_EQ(ConvertWL2YUV(bad.data(), bad.size(), 720, 288, out.data(), w, h, false), nullptr);
  // A stream of which less than half is used still gives its picture.
  std::vector<uint8_t> padded = *image_;
  padded.resize(image_->size() * 3, 0);
  // The tripled stream, two thirds zeros, is still decoded and the output pointer returned.
  EXPECT_EQ(ConvertWL2YUV(padded.data(), padded.size(), 720, 288, out.data(), w, h, false), out.data());
}

// Unlike the engine's own call, the conversion writes the picture of a
// stream of which less than half is used: the same picture as without the
// extra bytes.
TEST_F(WaveletUtils, ConvertWL2YUVShortStreamGivesItsPicture) {
  // The two buffers start with different fills, so the equality at the end holds only if both
  // calls wrote every byte of the 720 x 288 x 2 buffer identically.
  std::vector<uint8_t> whole(720 * 288 * 2, 0xA5);
  std::vector<uint8_t> shortStream(720 * 288 * 2, 0x5A);
  unsigned short w = 720, h = 288;
  ASSERT_EQ(ConvertWL2YUV(image_->data(), image_->size(), 720, 288, whole.data(), w, h, false), whole.data());
  std::vector<uint8_t> padded = *image_;
  padded.resize(image_->size() * 3, 0);
  // The first call may have changed w and h, so they are reset before the second.
  w = 720, h = 288;
  ASSERT_EQ(ConvertWL2YUV(padded.data(), padded.size(), 720, 288, shortStream.data(), w, h, false),
            shortStream.data());
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 288);
  EXPECT_TRUE(shortStream == whole);
}

// ConvertWL2YUV2 places a 288-row field into every other row of a 576-row frame, the parity taken
// from byte 7.
TEST_F(WaveletUtils, ConvertWL2YUV2InterleavesTheField) {
  unsigned short ew, eh;
  // Reference field at full width: rows 1440 bytes (720 pixels x 2) apart.
  const auto field = EngineDecode(*image_, 720, &ew, &eh);
  for (uint8_t flag : {0x40, 0x41}) {
    std::vector<uint8_t> src = *image_;
    src[7] = flag;
    // The frame is filled with 0x11 so rows belonging to the other field can be seen to stay
    // untouched.
    std::vector<uint8_t> frame(1440 * 576, 0x11);
    int first = -1;
    // The return is the full frame size, 1440 * 576 = 829440, though only half the rows are
    // written.
    ASSERT_EQ(ConvertWL2YUV2(src.data(), static_cast<int>(src.size()), frame.data(), &first, 0, false), 829440);
    // Flag 0x40 reports first = 1 and fills the odd rows; 0x41 reports 0 and fills the even rows.
    EXPECT_EQ(first, flag == 0x40 ? 1 : 0);
    const int start = flag == 0x40 ? 1 : 0;
    for (int r = 0; r < 288; ++r) {
      // Field row r lands on frame row 2r + start; with flag 0x40, row 0 goes to frame row 1.
      ASSERT_EQ(std::memcmp(&frame[(2 * r + start) * 1440], &field[r * 1440], 1440), 0) << "row " << r;
      // Only the first byte of each skipped row is sampled for the fill value.
      ASSERT_EQ(frame[(2 * r + 1 - start) * 1440], 0x11);
    }
  }
}

TEST_F(WaveletUtils, ConvertWL2YUV2Thumbnail) {
  // Sixteen spare bytes past 24 * 18 * 2 = 864 hold 0x33 to catch writes beyond the thumbnail.
  std::vector<uint8_t> thumb(24 * 18 * 2 + 16, 0x33);
  int first = 0;
  // Mode 1 writes a 24 x 18 thumbnail and returns its byte count, 864.
  ASSERT_EQ(ConvertWL2YUV2(image_->data(), static_cast<int>(image_->size()), thumb.data(), &first, 1, false), 864);
  EXPECT_EQ(thumb[864], 0x33);
  unsigned short w, h;
  // Decoding at width 24 comes back 16 wide after rounding down to eight, so the reference rows
  // are 48 bytes apart but hold only 32 picture bytes.
  const auto low = EngineDecode(*image_, 24, &w, &h);
  ASSERT_EQ(w, 16);
  ASSERT_EQ(h, 18);
  // Only the first 32 bytes of each 48-byte row are compared; the remaining 16 are not checked.
  for (int r = 0; r < 18; ++r) EXPECT_EQ(std::memcmp(&thumb[r * 48], &low[r * 48], 32), 0) << r;
}

TEST_F(WaveletUtils, ConvertWL2YUV2NtscAndNullOutput) {
  int first = 0;
  // With a null output the call still returns a size, here the field size 720 * 288 * 2 = 414720,
  // not the frame size.
  EXPECT_EQ(ConvertWL2YUV2(image_->data(), static_cast<int>(image_->size()), nullptr, &first, 0, false), 720 * 288 * 2);
  std::vector<uint8_t> frame(1440 * 486);
  // The NTSC flag makes a 486-row frame: 1440 * 486 = 699840 bytes.
  EXPECT_EQ(ConvertWL2YUV2(image_->data(), static_cast<int>(image_->size()), frame.data(), &first, 0, true), 699840);
}

TEST_F(WaveletUtils, RemoveWaveletBlocks) {
  std::vector<uint8_t> out(image_->size());
  int length = 0;
  // At width 720 every band is kept, so the output equals the input and length its size.
  RemoveWaveletBlocks(image_->data(), static_cast<int>(image_->size()), out.data(), length, 720);
  ASSERT_EQ(static_cast<size_t>(length), image_->size());
  EXPECT_EQ(out, *image_);

  for (int width : {360, 176}) {
    RemoveWaveletBlocks(image_->data(), static_cast<int>(image_->size()), out.data(), length, width);
    // At smaller widths some bands are dropped and the stream shrinks.
    ASSERT_LT(static_cast<size_t>(length), image_->size());
    std::vector<uint8_t> reduced(out.begin(), out.begin() + length);
    // The bands removed are 8-byte empty segments at their key positions.
    int segment = 0, emptied = 0;
    // Words are scanned from word 5; a segment header is 0xFFFFFFFF followed by a word whose top
    // byte is 0x81 to 0x84 or 0x8F, and the bound p + 1 < size / 4 keeps the read of that second
    // word inside the data.
    for (size_t p = 5; p + 1 < reduced.size() / 4; ++p)
      if (brantel::LoadLe32(&reduced[p * 4]) == 0xFFFFFFFFu &&
          ((reduced[p * 4 + 7] >= 0x81 && reduced[p * 4 + 7] <= 0x84) || reduced[p * 4 + 7] == 0x8F)) {
        // The pre-increment skips key index 0, since the first band has no marker.
        const int band = brantel::ondrel::kKeyOrder[static_cast<size_t>(++segment)];
        // Width 360 drops bands below 3 and width 176 bands below 12.
        if (band < (width == 360 ? 3 : 12)) {
          // An emptied segment keeps its header, and its second word is 0x8F000000 with the length
          // bytes zero.
          EXPECT_EQ(brantel::LoadLe32(&reduced[p * 4 + 4]), 0x8F000000u) << band;
          ++emptied;
        }
      }
    // Band 6 opens the stream without a marker and is always kept.
    EXPECT_EQ(emptied, width == 360 ? 3 : 11);
    unsigned short w1, h1, w2, h2;
    // Decoding at the target width yields the same bytes with or without the removed bands.
    EXPECT_EQ(EngineDecode(reduced, static_cast<unsigned short>(width), &w1, &h1),
              EngineDecode(*image_, static_cast<unsigned short>(width), &w2, &h2));
  }
}

TEST_F(WaveletUtils, WaveletDecompressor) {
  // Sizes other than the supported ones throw EUnsupportedResolution at construction, before any
  // data is seen.
  EXPECT_THROW(WaveletDecompressor(640, 480, 720, 288), EUnsupportedResolution);
  EXPECT_THROW(WaveletDecompressor(360, 288, 704, 288), EUnsupportedResolution);
  WaveletDecompressor d(360, 288, 720, 288);
  std::vector<uint8_t> out(360 * 288 * 2);
  // With 360, 288, 720, 288 the output buffer holds 360 x 288 pixels at two bytes each, matching a
  // 360-wide engine decode.
  d.Decompress(image_->data(), static_cast<int>(image_->size()), out.data());
  unsigned short w, h;
  EXPECT_EQ(out, EngineDecode(*image_, 360, &w, &h));
  std::vector<uint8_t> junk(64, 0x17);
  // Unlike ConvertWL2YUV, which returns null, this class reports a bad stream by throwing
  // EWaveletDecompressor.
  EXPECT_THROW(d.Decompress(junk.data(), static_cast<int>(junk.size()), out.data()), EWaveletDecompressor);
}

TEST(AlignedMemory, BlocksAre32ByteAligned) {
  std::vector<unsigned char*> blocks;
  // Sizes include zero and values just around 32 to check the alignment does not depend on the
  // requested length.
  for (int size : {0, 1, 31, 32, 33, 1000, 65536}) {
    unsigned char* p = AlignedMalloc(size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    // Every requested byte is written to show the whole block is usable; size 0 writes nothing.
    std::memset(p, 0xAB, static_cast<size_t>(size));
    blocks.push_back(p);
  }
  for (unsigned char* p : blocks) AlignedFree(p);  // the sanitizer checks the release
  // Freeing null is accepted.
  AlignedFree(nullptr);
  // A negative size gives null rather than a block.
  EXPECT_EQ(AlignedMalloc(-1), nullptr);
}

TEST(ConvertYUV2RGB, FixedPointPixels) {
  // Pairs: neutral chroma; strong blue-difference; strong red-difference.
  unsigned char yuv[3][4] = {{128, 90, 128, 200}, {255, 100, 128, 100}, {128, 50, 0, 250}};
  unsigned int rgb[3][2];
  // Each source word runs U, Y0, V, Y1, chroma centred on 128; the top byte of each output word
  // equals the pixel's Y in every case here.
  ConvertYUV2RGB(&rgb[0][0], 2, reinterpret_cast<unsigned int*>(yuv), 2, 2, 3);
  // Neutral chroma gives grey: all four bytes carry the luma, 90 = 0x5A.
  EXPECT_EQ(rgb[0][0], 0x5A5A5A5Au);
  EXPECT_EQ(rgb[0][1], 0xC8C8C8C8u);
  // u = 127: b = 453 * 127 >> 8 = 224, g = (-88 * 127 + 1) >> 8 = -44.
  EXPECT_EQ(rgb[1][0], 0x64643800u | 0xFFu);
  // v = -128: r = -359 * 128 >> 8 = -180 (clamped), g = (-183 * -128 + 1) >> 8 = 91.
  EXPECT_EQ(rgb[2][0], 0x32008D32u);
  // Y = 250 with v = -128: r = 250 - 180 = 70 = 0x46, g = 250 + 91 clamps to 0xFF, b stays 250.
  EXPECT_EQ(rgb[2][1], 0xFA46FFFAu);
}

TEST(Processor, TestsFollowTheFeatureMask) {
  const winapi::CpuFeatures& f = winapi::GetCpuFeatures();
  EXPECT_EQ(isSSEAvailable(), f.sse);
  EXPECT_EQ(isSSE2Available(), f.sse2);
  // ISSE counts as present when either the SSE or the MMX extensions flag is set.
  EXPECT_EQ(isISSEAvailable(), f.sse || f.mmxExt);
  if (!f.mmxExt) {
    // Without the MMX extensions flag 3DNow is reported absent.
    EXPECT_FALSE(is3DNowAvailable());
  }
  // Open and close both report success.
  EXPECT_TRUE(OpenDelta());
  EXPECT_TRUE(CloseDelta());
}

}  // namespace
