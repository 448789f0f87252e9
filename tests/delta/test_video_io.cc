// Bit I/O: word and image layout, bit packing, and the capacity bounds of
// the buffer variants.
#include <gtest/gtest.h>

#include <common/byte_reader.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "quillet/video_io.h"

namespace {

// Reads a little-endian 32-bit word at a byte offset, not a word index, so unaligned words can be
// checked.
uint32_t WordAt(const std::vector<unsigned char>& b, size_t offset) { return brantel::LoadLe32(&b[offset]); }

// A single 1 bit becomes the top bit of a whole padded word, so closing the stream writes 4 bytes:
// 0x80000000.
TEST(OutputVideoBuffer, SingleBitIsLeftAligned) {
  std::vector<unsigned char> buf(16, 0xAA);
  OutputVideoBuffer out(buf.data(), buf.size());
  out.OpenBitStream();
  out.OutputBit(1);
  out.CloseBitStream();
  EXPECT_EQ(out.m_bytes, 4);
  EXPECT_EQ(WordAt(buf, 0), 0x80000000u);
}

// The 32nd bit completes the word and writes it at once, so CloseBitStream has nothing left to
// add.
TEST(OutputVideoBuffer, ThirtyTwoOnesFillOneWordAndLeaveNothingPending) {
  std::vector<unsigned char> buf(16, 0);
  OutputVideoBuffer out(buf.data(), buf.size());
  out.OpenBitStream();
  for (int i = 0; i < 32; ++i) out.OutputBit(1);
  EXPECT_EQ(out.m_bytes, 4);
  out.CloseBitStream();
  EXPECT_EQ(out.m_bytes, 4);
  EXPECT_EQ(WordAt(buf, 0), 0xFFFFFFFFu);
}

TEST(OutputVideoBuffer, BitsArePackedMostSignificantFirst) {
  std::vector<unsigned char> buf(8, 0);
  OutputVideoBuffer out(buf.data(), buf.size());
  out.OpenBitStream();
  for (int bit : {1, 0, 1, 1, 0, 0, 0, 1}) out.OutputBit(bit);
  out.CloseBitStream();
  // Bits 1,0,1,1,0,0,0,1 fill the top byte as binary 10110001 = 0xB1.
  EXPECT_EQ(WordAt(buf, 0), 0xB1000000u);
}

TEST(OutputVideoBuffer, ImageOfThreeBytesLeavesTheNextWordUnaligned) {
  std::vector<unsigned char> buf(16, 0);
  OutputVideoBuffer out(buf.data(), buf.size());
  unsigned char data[3] = {1, 2, 3};
  out.WriteImage(data, 3);
  // An image is a length word followed by its raw bytes with no padding, so 4 + 3 = 7 bytes. The
  // marker after it therefore starts at the unaligned offset 7.
  EXPECT_EQ(out.m_bytes, 7);
  out.WriteMarker(0x12345678);
  EXPECT_EQ(out.m_bytes, 11);
  EXPECT_EQ(WordAt(buf, 0), 3u);
  EXPECT_EQ(buf[4], 1);
  EXPECT_EQ(buf[6], 3);
  EXPECT_EQ(WordAt(buf, 7), 0x12345678u);
}

TEST(OutputVideoBuffer, StopsAtItsCapacity) {
  std::vector<unsigned char> buf(12, 0xEE);
  OutputVideoBuffer out(buf.data(), 8);
  out.WriteMarker(1);
  unsigned char data[5] = {};
  // The marker takes 4 of the 8 bytes of capacity. The image needs 9 more, so nothing of it is
  // written and the overflow flag is set.
  out.WriteImage(data, 5);  // 9 bytes: does not fit
  EXPECT_TRUE(out.overflowed());
  out.WriteMarker(2);
  // After an overflow the later marker is dropped too, so the count stays 4 and byte 8 is never
  // touched.
  EXPECT_EQ(out.m_bytes, 4);
  EXPECT_EQ(buf[8], 0xEE);
  // ResetBuffer clears the overflow and moves the write pointer back to the start of the buffer.
  out.ResetBuffer();
  EXPECT_FALSE(out.overflowed());
  EXPECT_EQ(out.m_write, buf.data());
}

TEST(InputVideoBuffer, ReadsWhatTheOutputWrote) {
  std::vector<unsigned char> buf(64, 0);
  OutputVideoBuffer out(buf.data(), buf.size());
  out.WriteMarker(-5);
  unsigned char data[5] = {9, 8, 7, 6, 5};
  out.WriteImage(data, 5);
  out.OpenBitStream();
  // 34 bits span two words, so the reader has to cross a word boundary.
  const int bits[] = {1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0};
  for (int b : bits) out.OutputBit(b);
  out.CloseBitStream();

  InputVideoBuffer in(buf.data(), static_cast<size_t>(out.m_bytes));
  EXPECT_EQ(in.ReadMarker(), -5);
  unsigned char back[5] = {};
  int length = 0;
  in.ReadImage(back, length);
  ASSERT_EQ(length, 5);
  EXPECT_EQ(std::memcmp(back, data, 5), 0);
  in.OpenBitStream();
  for (int b : bits) EXPECT_EQ(in.InputBit(), b);
  EXPECT_FALSE(in.exhausted());
  // The reader stops exactly at the bytes written, without being marked exhausted.
  EXPECT_EQ(in.position(), static_cast<size_t>(out.m_bytes));
}

TEST(InputVideoBuffer, NeverReadsPastItsLength) {
  // The words after the length are poison: a read of them would show.
  std::vector<unsigned char> buf = {0x10, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  InputVideoBuffer in(buf.data(), 6);
  unsigned char data[32];
  int length = -1;
  // The length word announces 16 bytes, but only 2 remain of the 6-byte limit. The read fails with
  // length 0 and marks the reader exhausted.
  EXPECT_FALSE(in.ReadImageBounded(data, length, sizeof data));  // 16 bytes announced, 2 present
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(in.exhausted());
  // Once exhausted, markers and bits read as 0, and the position stays within the 6-byte limit.
  EXPECT_EQ(in.ReadMarker(), 0);
  in.OpenBitStream();
  EXPECT_EQ(in.InputBit(), 0);
  EXPECT_LE(in.position(), 6u);
}

// The image announces 4 bytes but the room is only 3, so it is refused with length 0.
TEST(InputVideoBuffer, RefusesAnImageLargerThanTheRoom) {
  std::vector<unsigned char> buf = {4, 0, 0, 0, 1, 2, 3, 4};
  InputVideoBuffer in(buf.data(), buf.size());
  unsigned char data[3];
  int length = -1;
  EXPECT_FALSE(in.ReadImageBounded(data, length, sizeof data));
  EXPECT_EQ(length, 0);
}

TEST(VideoFile, RoundTripThroughAFile) {
  const std::string path = ::testing::TempDir() + "/quillet_video_io.bin";
  {
    OutputVideoFile out(path.c_str());
    out.WriteMarker(0x81550001);
    unsigned char data[3] = {1, 2, 3};
    out.WriteImage(data, 3);
    out.OpenBitStream();
    out.OutputBit(1);
    out.OutputBit(0);
    out.OutputBit(1);
    out.CloseBitStream();
    EXPECT_FALSE(out.failed());
  }
  InputVideoFile in(path.c_str());
  EXPECT_EQ(static_cast<uint32_t>(in.ReadMarker()), 0x81550001u);
  unsigned char back[3];
  int length = 0;
  // The file variant enforces the room bound the same way: 3 bytes announced, room for 2.
  EXPECT_FALSE(in.ReadImageBounded(back, length, 2));  // announced 3, room 2
  std::remove(path.c_str());
}

TEST(VideoFile, MissingFileReadsZeros) {
  // A reader given no path reads 0 and reports itself exhausted.
  InputVideoFile in(nullptr);
  EXPECT_EQ(in.ReadMarker(), 0);
  EXPECT_TRUE(in.exhausted());
  // A writer whose path cannot be opened reports failed() after a write.
  OutputVideoFile out("/nonexistent-dir/x.bin");
  out.WriteMarker(1);
  EXPECT_TRUE(out.failed());
}

}  // namespace
