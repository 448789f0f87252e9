// The Strata header accessors and the band blanking of wavelet images.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "strata_test_support.h"
#include "zephane/strata_frame.h"
#include "zephane/wavelet_access.h"

namespace {

using namespace strata_test;

TEST(StrataHeader, FlagsWidthAndCounter) {
  struct Case {
    std::uint8_t flags;
    bool key;
    int width;
  };
  const Case cases[] = {
      {0x13, true, 720},  // key frame with quantisers, code 0x10
      {0x0C, false, 0},   // two width bits: no valid width
      {0x04, false, 360}, {0x0A, true, 176}, {0x41, false, 0}, {0x1C, false, 0}, {0x00, false, 0},
  };
  for (const Case& c : cases) {
    std::uint8_t frame[20] = {6, 0, c.flags, 0};
    EXPECT_EQ(Zephane::isDeltaKeyframe(frame), c.key) << std::hex << int(c.flags);
    EXPECT_EQ(Zephane::GetDeltaFrameWidth(frame), c.width) << std::hex << int(c.flags);
  }
  std::uint8_t frame[20] = {};
  frame[16] = 0x78, frame[17] = 0x56, frame[18] = 0x34, frame[19] = 0x12;
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(frame), 0x12345678u);
}

class EmptyWaveletBlocksTest : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> image = MakeWaveletImage(MovingPattern, 3, {288, 720, false, {}});
  std::vector<std::uint8_t> out = std::vector<std::uint8_t>(image.size() + 64, 0xCD);
  bool none[42] = {};
};

TEST_F(EmptyWaveletBlocksTest, NoBandFlaggedCopiesTheImage) {
  int length = -1;
  ASSERT_TRUE(Zephane::EmptyWaveletBlocks(image.data(), static_cast<int>(image.size()), out.data(), length, none));
  ASSERT_EQ(length, static_cast<int>(image.size()));
  EXPECT_EQ(0, std::memcmp(out.data(), image.data(), image.size()));
  EXPECT_EQ(out[image.size()], 0xCD);
}

TEST_F(EmptyWaveletBlocksTest, BlankedBandsDecodeAsZerosAndOthersStay) {
  bool empty[42] = {};
  empty[6] = true;   // first segment of the key order
  empty[3] = true;   // last segment
  empty[20] = true;  // one in between
  int length = 0;
  ASSERT_TRUE(Zephane::EmptyWaveletBlocks(image.data(), static_cast<int>(image.size()), out.data(), length, empty));
  ASSERT_LT(length, static_cast<int>(image.size()));
  // The first segment is a single word: filler 0xE7, quantiser 0, type byte kept.
  EXPECT_EQ(out[20], 0xE7);
  EXPECT_EQ(out[21], 0x00);
  EXPECT_EQ(out[22], 0x00);
  EXPECT_EQ(out[23], image[23]);
  EXPECT_EQ(out[24], 0xFF);  // the next segment's marker follows at once

  Bands before = DecodeStream(image.data(), image.size(), 288, 720, false);
  Bands after = DecodeStream(out.data(), static_cast<std::size_t>(length), 288, 720, false);
  for (int band = 0; band < 42; ++band) {
    const std::size_t n = static_cast<std::size_t>(before.Width(band)) * before.Height(band);
    if (empty[band]) {
      EXPECT_EQ(after.quant[band], 0) << band;
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(after.At(band)[i], 0) << band;
    } else {
      EXPECT_EQ(after.quant[band], before.quant[band]) << band;
      EXPECT_EQ(0, std::memcmp(after.At(band), before.At(band), 2 * n)) << band;
    }
  }
}

TEST_F(EmptyWaveletBlocksTest, RefusesWrongMarkerCountsAndLengths) {
  // A stray marker-like word pair inside the data gives a 42nd marker.
  std::vector<std::uint8_t> stray = image;
  const std::uint8_t pair[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x84};
  stray.insert(stray.end(), pair, pair + 8);
  // A segment cut off: one marker fewer.
  std::vector<std::uint8_t> cut(image.begin(), image.begin() + 28);
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>* bytes;
    int length;
  };
  const Case cases[] = {{"42 markers", &stray, static_cast<int>(stray.size())},
                        {"negative length", &image, -4},
                        {"too few markers", &cut, static_cast<int>(cut.size())},
                        {"header only", &image, 20}};
  for (const Case& c : cases) {
    std::fill(out.begin(), out.end(), 0xCD);
    int length = 99;
    EXPECT_FALSE(Zephane::EmptyWaveletBlocks(c.bytes->data(), c.length, out.data(), length, none)) << c.name;
    EXPECT_EQ(length, 0) << c.name;
    EXPECT_EQ(out[0], 0xCD) << c.name;
  }
}

}  // namespace
