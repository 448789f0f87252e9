// Delta encoder and decoder: stream words of the telling cases, block
// classification, the prefilter, deblocking and damaged streams.
#include <gtest/gtest.h>

#include <common/byte_reader.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "median_prefilter.h"
#include "moving_pictures.h"
#include "quillet/delta_codec.h"

namespace {

using brantel::quillet::testing::MakeMovingFrame;
using brantel::quillet::testing::PackedAt;

struct Encoded {
  std::vector<unsigned char> bytes;
};

// One moving test frame is shared by the whole suite. It is created in SetUpTestSuite and deleted
// in TearDownTestSuite.
class DeltaCodec : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { frame_ = new brantel::quillet::testing::MovingFrame(MakeMovingFrame(0)); }
  static void TearDownTestSuite() { delete frame_; }

  // Encodes one picture into a 4,000,000-byte buffer and trims it to the bytes actually written.
  // The shared frame's wavelet image goes to EncodeFrame beside the packed picture, and force is
  // passed through unchanged.
  static std::vector<unsigned char> Encode(DeltaEncoder& e, std::vector<unsigned char> picture, bool force = false) {
    std::vector<unsigned char> buf(4000000);
    OutputVideoBuffer out(buf.data(), buf.size());
    e.EncodeFrame(picture.data(), frame_->wavelet.data(), static_cast<int>(frame_->wavelet.size()), &out, force);
    buf.resize(static_cast<size_t>(out.m_bytes));
    return buf;
  }
  // Reads the i-th little-endian 32-bit word (byte offset i * 4).
  static uint32_t Word(const std::vector<unsigned char>& b, size_t i) { return brantel::LoadLe32(&b[i * 4]); }

  static brantel::quillet::testing::MovingFrame* frame_;
};
brantel::quillet::testing::MovingFrame* DeltaCodec::frame_ = nullptr;

TEST_F(DeltaCodec, RefusesOtherSizes) {
  EXPECT_THROW(DeltaEncoder(640, 480, 10), EUnsupportedResolution);
  EXPECT_THROW(DeltaDecoder(352, 288, 720, 288, 10), EUnsupportedResolution);
}

// Blocks are 8 x 8 pixels (16 bytes per block row), so 360 x 288 gives 45 x 36 = 1620 blocks. The
// first frame starts with word 0x81550001 followed by 1.
TEST_F(DeltaCodec, RepeatedPictureIsOneStatusWord) {
  DeltaEncoder e(360, 288, 25);
  const auto picture = PackedAt(*frame_, 360, 288);
  const auto full = Encode(e, picture);
  EXPECT_EQ(Word(full, 0), 0x81550001u);
  EXPECT_EQ(Word(full, 1), 1u);
  const auto delta = Encode(e, picture);
  ASSERT_GE(delta.size(), 16u);
  EXPECT_EQ(Word(delta, 0), 0x81550002u);
  EXPECT_EQ(Word(delta, 1), 2u);
  // The upper half of word 2 is 0x0654 = 1620, i.e. every block is unchanged.
  EXPECT_EQ(Word(delta, 2), 0x06540000u);  // 1620 unchanged blocks, no bit field
  const uint32_t combined = Word(delta, 3);
  EXPECT_EQ(combined >> 16, 0u);           // no strip
  // The lower half of word 3 is the slice length. The slice is then written as an image, a length
  // word plus raw bytes, so the frame is 5 words plus the slice: 20 + slice bytes.
  const uint32_t slice = combined & 0xFFFF;
  EXPECT_GT(slice, 0u);
  // The slice data follow as an image: its length word, then the bytes.
  EXPECT_EQ(Word(delta, 4), slice);
  EXPECT_EQ(delta.size(), 20 + slice);
}

// At 176 x 144 there are 22 x 18 blocks. Inverting every byte changes all of them, so the encoder
// emits a wavelet frame (word 0x81550003) and marks every block new.
TEST_F(DeltaCodec, TooManyChangedBlocksMakeAWaveletFrame) {
  DeltaEncoder e(176, 144, 25);
  auto picture = PackedAt(*frame_, 176, 144);
  Encode(e, picture);
  for (auto& b : picture) b = static_cast<unsigned char>(255 - b);
  const auto frame = Encode(e, picture);
  EXPECT_EQ(Word(frame, 0), 0x81550003u);
  EXPECT_EQ(e.lastFrameKind(), brantel::quillet::kWaveletFrame);
  for (int r = 0; r < 18; ++r)
    for (int c = 0; c < 22; ++c) ASSERT_EQ(e.GetStatus(c, r), brantel::quillet::kStatusNew);
}

// One block's luma differs by 10 (SSD 6400): new under half the threshold
// (grey chroma at block (1, 1)), unchanged under the full threshold.
TEST_F(DeltaCodec, GreyPicturesUseHalfTheThreshold) {
  // Even bytes are chroma and odd bytes are luma (80). A chroma of 128 is the grey case and 100 is
  // the coloured one.
  for (int chroma : {128, 100}) {
    DeltaEncoder e(88, 72, 25);
    std::vector<unsigned char> picture(88 * 72 * 2);
    for (size_t i = 0; i < picture.size(); i += 2) {
      picture[i] = static_cast<unsigned char>(chroma);
      picture[i + 1] = 80;
    }
    Encode(e, picture);
    // Block (5, 4) starts at the address AddrBlock returns. Rows are 176 bytes apart (88 pixels x
    // 2), and only the odd luma bytes change, from 80 to 90.
    unsigned char* block = e.AddrBlock(picture.data(), 5, 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 1; x < 16; x += 2) block[y * 176 + x] = 90;
    Encode(e, picture);
    // Squared difference 10² x 64 = 6400. That is above half the threshold (5000), so the grey
    // picture marks the block new, but below the full 10000, so the coloured picture leaves it
    // unchanged.
    EXPECT_EQ(e.GetStatus(5, 4), chroma == 128 ? brantel::quillet::kStatusNew : brantel::quillet::kStatusUnchanged)
        << chroma;
    EXPECT_EQ(e.threshold(), 10000);
  }
}

// Blocks that go back to the background are status 3; the counts word and
// the decoder's map carry the same statuses (symbols 0, 1, 2 = status 0, 3, 1).
TEST_F(DeltaCodec, StatusSymbolsMapBothWays) {
  DeltaEncoder e(88, 72, 25);
  DeltaDecoder d(88, 72, 720, 288, 25);
  const auto base = PackedAt(*frame_, 88, 72);
  auto moved = base;
  // Flips bit 0x40 of every byte in the four blocks at columns 0 to 3 of row 2.
  for (int c = 0; c < 4; ++c) {
    unsigned char* b = e.AddrBlock(moved.data(), c, 2);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) b[y * 176 + x] = static_cast<unsigned char>(b[y * 176 + x] ^ 0x40);
  }
  // Base, moved, then base again: in the third frame the four blocks match the background rather
  // than the previous picture.
  std::vector<std::vector<unsigned char>> frames = {Encode(e, base), Encode(e, moved), Encode(e, base)};
  // Frame 3: the four blocks match the background, not the current picture.
  int counts[4] = {0, 0, 0, 0};
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 11; ++c) ++counts[e.GetStatus(c, r)];
  EXPECT_EQ(counts[brantel::quillet::kStatusBackground], 4);
  // Word 2 of a delta frame packs the count of status 0 into the upper half and the count of
  // status 3 into the lower half.
  EXPECT_EQ(Word(frames[2], 2), static_cast<uint32_t>(counts[0] << 16 | counts[3]));
  // Each frame is decoded in order, because the decoder's block map builds on the frames before
  // it.
  for (auto& f : frames) {
    InputVideoBuffer in(f.data(), f.size());
    d.DecodeFrame(&in);
    EXPECT_FALSE(d.lastFrameDamaged());
  }
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 11; ++c) EXPECT_EQ(d.GetStatus(c, r), e.GetStatus(c, r)) << c << "," << r;
}

// A scene cut (a wavelet frame) and a refresh of the background in the
// middle of delta frames: the decoder keeps showing the encoder's own
// reconstruction.
TEST_F(DeltaCodec, WaveletFramesAndRefreshesKeepBothSidesTogether) {
  DeltaEncoder e(176, 144, 3);
  e.EnableReconstruction(true);
  DeltaDecoder d(176, 144, 720, 288, 3);
  auto picture = PackedAt(*frame_, 176, 144);
  int wavelet = 0;
  for (int i = 0; i < 12; ++i) {
    // Inverting the picture at frame 4 is the scene cut. The test expects it to be the only
    // wavelet frame in the 12.
    if (i == 4)
      for (auto& b : picture) b = static_cast<unsigned char>(255 - b);
    // Each frame brightens the first pixel's luma in every row of one block in row 3, taking
    // column i % 22. Rows are 352 bytes apart (176 x 2).
    unsigned char* block = e.AddrBlock(picture.data(), i % 22, 3);
    for (int y = 0; y < 8; ++y) block[y * 352 + 1] = static_cast<unsigned char>(block[y * 352 + 1] + 90);
    auto f = Encode(e, picture);
    wavelet += e.lastFrameKind() == brantel::quillet::kWaveletFrame;
    InputVideoBuffer in(f.data(), f.size());
    const unsigned char* shown = d.DecodeFrame(&in);
    ASSERT_FALSE(d.lastFrameDamaged()) << i;
    // The decoder's whole output picture must equal the encoder's reconstruction byte for byte,
    // after every frame.
    ASSERT_EQ(std::memcmp(shown, e.Reconstruction(), 176 * 144 * 2), 0) << "frame " << i;
  }
  EXPECT_EQ(wavelet, 1);
}

TEST(MedianPrefilter, NineNeighbourMedianOfLumaOnly) {
  const int w = 24, h = 6;
  std::mt19937 rng(3);
  std::vector<uint8_t> src(w * h * 2), dst(src.size());
  for (auto& b : src) b = static_cast<uint8_t>(rng());
  brantel::quillet::LumaMedianPrefilter(src.data(), dst.data(), w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // at is the odd byte of pixel (x, y), which holds its luma; at - 1 is its chroma.
      const int at = y * w * 2 + 2 * x + 1;
      EXPECT_EQ(dst[at - 1], src[at - 1]);  // chroma
      // The first and last rows and the four columns at each side keep their luma unfiltered.
      if (y == 0 || y == h - 1 || x < 4 || x >= w - 4) {
        EXPECT_EQ(dst[at], src[at]);
        continue;
      }
      std::vector<uint8_t> n;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) n.push_back(src[at + dy * w * 2 + dx * 2]);
      // nth_element at position 4 of the 9 neighbours gives their median.
      std::nth_element(n.begin(), n.begin() + 4, n.end());
      EXPECT_EQ(dst[at], n[4]) << x << "," << y;
    }
}

TEST(DeltaBlocks, DifferencesAndCopies) {
  DeltaDecoder d(88, 72, 720, 288, 5);
  std::vector<unsigned char> p(88 * 72 * 2, 10), q(88 * 72 * 2, 13);
  // All bytes of p are 10 and all of q are 13. A block has 8 rows of 16 bytes = 128 bytes, so the
  // squared difference is 128 x 9 and the absolute difference 128 x 3.
  EXPECT_EQ(d.SquaredDiffBlocks(p.data(), 1, 1, q.data(), 2, 2), 128 * 9);
  EXPECT_EQ(d.AbsDiffBlocks(p.data(), 1, 1, q.data(), 2, 2), 128 * 3);
  // Shifting block (0, 0) left by one and the last block (10, 8) right by one both reach past the
  // picture edge. Both expect 4161600, which equals 64 x 255².
  EXPECT_EQ(d.SquaredFineDiffBlocks(p.data(), 0, 0, q.data(), 0, 0, -1, 0), 4161600);
  EXPECT_EQ(d.SquaredFineDiffBlocks(p.data(), 0, 0, q.data(), 10, 8, 1, 0), 4161600);
  // A shift that stays inside uniform pictures gives the same 128 x 9 as no shift.
  EXPECT_EQ(d.SquaredFineDiffBlocks(p.data(), 0, 0, q.data(), 1, 1, 3, 2), 128 * 9);
  // The map is 11 x 9, so column 11 and row 9 are out of range and read as -1.
  EXPECT_EQ(d.GetStatus(11, 0), -1);
  EXPECT_EQ(d.GetStatus(0, 9), -1);
  d.SetAllStored();
  EXPECT_EQ(d.GetStatus(10, 8), brantel::quillet::kStatusNew);
  d.ClearStatus();
  EXPECT_EQ(d.GetStatus(10, 8), 0);
}

TEST_F(DeltaCodec, DamagedStreamsNeverCrash) {
  DeltaEncoder e(360, 288, 4);
  std::vector<std::vector<unsigned char>> frames;
  for (int i = 0; i < 6; ++i) frames.push_back(Encode(e, PackedAt(MakeMovingFrame(i * 4), 360, 288)));
  std::mt19937 rng(11);
  for (int trial = 0; trial < 200; ++trial) {
    DeltaDecoder d(360, 288, 720, 288, 4);
    // Each frame is taken by value, so the damage applied to it never carries into later trials.
    for (auto f : frames) {
      switch (trial % 3) {
        // The trials rotate through three kinds of damage: truncation to a random length, 8
        // single-bit flips, and overwriting word 3 (bytes 12 to 15) with a random value.
        case 0: f.resize(rng() % (f.size() + 1)); break;
        case 1: for (int k = 0; k < 8 && !f.empty(); ++k) f[rng() % f.size()] ^= static_cast<unsigned char>(1 << (rng() % 8)); break;
        default: if (f.size() > 16) brantel::StoreLe32(&f[12], static_cast<uint32_t>(rng())); break;
      }
      InputVideoBuffer in(f.data(), f.size());
      // Whatever the damage, the decoder must still return a picture and must not read past the
      // frame.
      ASSERT_NE(d.DecodeFrame(&in), nullptr);
      ASSERT_LE(in.position(), f.size());
    }
  }
}

// An unrecognised first word leaves the output picture pointer as it was, and only that 4-byte
// word is consumed.
TEST_F(DeltaCodec, UnknownFrameWordKeepsThePicture) {
  DeltaDecoder d(88, 72, 720, 288, 5);
  std::vector<unsigned char> junk = {1, 2, 3, 4, 5, 6, 7, 8};
  InputVideoBuffer in(junk.data(), junk.size());
  const unsigned char* before = d.outputPicture();
  EXPECT_EQ(d.DecodeFrame(&in), before);
  EXPECT_EQ(in.position(), 4u);
}

}  // namespace
