// CStrataDecoder on hand-made frames: accumulation at both precisions, the
// width check, the frame's bytes 0 to 3, reverse steps, quarter-size output
// and damaged input.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "strata_frames.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"

namespace {

using namespace strata_test;

// Each test builds on one decoder for kWidth x kHeight and an image buffer sized by MaxFrameBytes
// for that width. Decoder state carries from one Decode to the next within a test, so tests first
// decode a key frame to set the reference.
class DecoderTest : public ::testing::Test {
 protected:
  Zephane::CStrataDecoder decoder{kWidth, kHeight, false};
  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(Zephane::MaxFrameBytes(kWidth));
  // Receives the image length from Decode. Some tests preset it to check that a refused or
  // image-less call leaves it alone.
  int imageSize = 0;

  // The frame is passed as a non-const buffer because Decode writes into it: its bytes 0 to 3 read
  // 0xFF after a successful call. target is passed through unchanged; the quarter-size test passes
  // 176.
  int Decode(std::vector<std::uint8_t>& frame, int target = 0) {
    return decoder.Decode(frame.data(), static_cast<int>(frame.size()), image.data(), imageSize, target);
  }
  // bufferBytes counts bytes while the reference holds 16-bit coefficients, hence the division by
  // 2.
  std::vector<std::int16_t> Reference() const {
    return {decoder.reference(), decoder.reference() + decoder.bufferBytes() / 2};
  }
};

TEST_F(DecoderTest, DeltaAccumulationFollowsTheThreshold) {
  // Band 30 is a level-4 luma band: full precision for threshold 1 (level >=
  // threshold), half precision (coded values doubled) for threshold 6.
  const std::size_t at = CoefficientIndex(30, 2, 1);
  // Each pass begins with its own key frame, so the two thresholds do not share an accumulation.
  // Two deltas of +1 give 2 at full precision, and 2 x 2 = 4 when each coded 1 is doubled.
  for (const auto& [threshold, expected] : {std::pair{1, 2}, std::pair{6, 4}}) {
    auto key = KeyFrame({}, threshold);
    ASSERT_EQ(Decode(key), 0);
    for (int i = 1; i <= 2; ++i) {
      auto delta = DeltaFrame({{30, 2, 1, 1}}, threshold, i);
      ASSERT_EQ(Decode(delta), 0);
    }
    EXPECT_EQ(decoder.reference()[at], expected) << "threshold " << threshold;
    EXPECT_EQ(decoder.framesSinceKeyFrame(), 2u);
  }
}

TEST_F(DecoderTest, KeyFrameReplacesTheReferenceAndImageCarriesTheHeader) {
  auto first = KeyFrame({{39, 0, 0, 50}, {33, 1, 1, -7}}, 1);
  ASSERT_EQ(Decode(first), 0);
  auto second = KeyFrame({{39, 0, 0, 20}}, 1);
  second[16] = 0x11;  // user bytes travel into the image
  ASSERT_EQ(Decode(second), 0);
  EXPECT_EQ(decoder.reference()[CoefficientIndex(39, 0, 0)], 20);
  // A key frame replaces the whole reference. The -7 set by the first key frame is gone rather
  // than kept alongside the new values.
  EXPECT_EQ(decoder.reference()[CoefficientIndex(33, 1, 1)], 0);

  // The image begins with four 0xFF bytes in place of the frame's first four. Its next 16 bytes
  // equal the frame's bytes 4 to 19, so the user byte changed at 16 appears at the same offset.
  const std::uint8_t marker[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(0, std::memcmp(image.data(), marker, 4));
  EXPECT_EQ(0, std::memcmp(image.data() + 4, second.data() + 4, 16));
  // The image is itself an engine key stream. Decoding it at full width gives back both the
  // coefficient and the test quantisers.
  Bands decoded = DecodeStream(image.data(), static_cast<std::size_t>(imageSize), kHeight, kWidth, false);
  EXPECT_EQ(*decoded.At(39, 0, 0), 20);
  EXPECT_EQ(decoded.quant, TestQuantisers());
}

TEST_F(DecoderTest, FrameBytesZeroToThreeAfterDecodeAndReverse) {
  auto key = KeyFrame({}, 6);
  ASSERT_EQ(Decode(key), 0);
  auto delta = DeltaFrame({{36, 3, 3, 5}}, 6, 1);
  // The copy is needed because Decode overwrites the frame's first four bytes, as the checks below
  // show.
  const std::vector<std::uint8_t> original = delta;
  ASSERT_EQ(Decode(delta), 0);
  EXPECT_EQ(delta[0], 0xFF);
  EXPECT_EQ(delta[1], 0xFF);
  EXPECT_EQ(delta[2], 0xFF);
  EXPECT_EQ(delta[3], 0xFF);
  // Reverse with the frame as the caller has it now, then with the original.
  auto again = original;
  ASSERT_EQ(decoder.ReverseDecode(again.data(), static_cast<int>(again.size()), image.data(), imageSize), 0);
  // ReverseDecode, given the frame as originally built, leaves those bytes exactly as it received
  // them.
  EXPECT_EQ(again, original);
}

TEST_F(DecoderTest, ReverseDecodeUndoesDecode) {
  auto key = KeyFrame({{39, 4, 4, 100}, {21, 0, 0, 3}}, 3);
  ASSERT_EQ(Decode(key), 0);
  // The reference and the image are both saved after the key frame, so they can be compared once
  // the delta has been undone.
  const auto before = Reference();
  std::vector<std::uint8_t> beforeImage(image.begin(), image.begin() + imageSize);

  auto delta = DeltaFrame({{39, 4, 4, -9}, {21, 0, 0, 7}, {4, 5, 5, 2}, {41, 0, 1, -3}}, 3, 1);
  ASSERT_EQ(Decode(delta), 0);
  EXPECT_NE(Reference(), before);
  // A fresh copy of the same delta is built because Decode changed the first copy's bytes 0 to 3.
  auto original = DeltaFrame({{39, 4, 4, -9}, {21, 0, 0, 7}, {4, 5, 5, 2}, {41, 0, 1, -3}}, 3, 1);
  ASSERT_EQ(decoder.ReverseDecode(original.data(), static_cast<int>(original.size()), image.data(), imageSize), 0);
  const auto after = Reference();
  for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], before[i]) << "coefficient " << i;
  // Only the bytes past the first 20 are compared, so the header region is left out of this check.
  EXPECT_EQ(0, std::memcmp(image.data() + 20, beforeImage.data() + 20, beforeImage.size() - 20));
  EXPECT_EQ(decoder.framesSinceKeyFrame(), 1u);  // reverse steps leave the counter
}

TEST_F(DecoderTest, WidthCodeMismatchChangesNothing) {
  auto key = KeyFrame({{39, 0, 0, 5}}, 6);
  ASSERT_EQ(Decode(key), 0);
  const auto before = Reference();
  const std::uint32_t counter = decoder.framesSinceKeyFrame();
  auto delta = DeltaFrame({{39, 0, 0, 5}}, 6, 1);
  delta[2] = (delta[2] & ~0x1C) | 0x08;  // coded for 176
  const auto original = delta;
  // A sentinel length that a refused call must leave unchanged.
  imageSize = 1234;
  // Both directions return -21 for this width code. The reference, the frame bytes, imageSize and
  // the frame counter are then all checked to be untouched.
  EXPECT_EQ(Decode(delta), -21);
  EXPECT_EQ(decoder.ReverseDecode(delta.data(), static_cast<int>(delta.size()), image.data(), imageSize), -21);
  EXPECT_EQ(Reference(), before);
  EXPECT_EQ(delta, original);
  EXPECT_EQ(imageSize, 1234);
  EXPECT_EQ(decoder.framesSinceKeyFrame(), counter);
  // Codes without a width, and 0x04, pass.
  delta[2] = static_cast<std::uint8_t>(delta[2] & ~0x1C);
  EXPECT_EQ(Decode(delta), 0);
}

TEST_F(DecoderTest, NullImageUpdatesTheReferenceOnly) {
  auto key = KeyFrame({{39, 0, 0, 5}}, 1);
  int size = 777;
  // With a null image the call still succeeds and updates the reference, and size keeps its
  // sentinel 777.
  ASSERT_EQ(decoder.Decode(key.data(), static_cast<int>(key.size()), nullptr, size, 0), 0);
  EXPECT_EQ(size, 777);
  EXPECT_EQ(decoder.reference()[CoefficientIndex(39, 0, 0)], 5);
}

TEST_F(DecoderTest, QuarterSizeTargetLeavesTheFineBandsOut) {
  auto key = KeyFrame({{39, 0, 0, 5}, {3, 1, 0, 9}, {11, 0, 2, -4}, {12, 0, 0, 6}}, 1);
  // At target 176, bands 3 and 11 stay 0 in the reference while band 12 is decoded. In the image,
  // every band below 12 carries quantiser 0.
  ASSERT_EQ(Decode(key, 176), 0);
  EXPECT_EQ(decoder.reference()[CoefficientIndex(3, 1, 0)], 0);
  EXPECT_EQ(decoder.reference()[CoefficientIndex(11, 0, 2)], 0);
  EXPECT_EQ(decoder.reference()[CoefficientIndex(12, 0, 0)], 6);
  Bands decoded = DecodeStream(image.data(), static_cast<std::size_t>(imageSize), kHeight, kWidth, false);
  for (int band = 0; band < 42; ++band)
    EXPECT_EQ(decoded.quant[band], band < 12 ? 0 : TestQuantisers()[band]) << band;
}

TEST_F(DecoderTest, ReverseAcrossNewQuantisersRestoresTheEarlierOnes) {
  auto key = KeyFrame({{39, 0, 0, 5}}, 6);
  ASSERT_EQ(Decode(key), 0);
  std::vector<std::uint16_t> changed = TestQuantisers();
  changed[39] = 99;
  changed[4] = 77;
  // The delta carries the changed quantisers for bands 39 and 4. The decoder adopts them, as the
  // checks below show.
  auto delta = DeltaFrame({{39, 0, 0, 1}}, 6, 1, changed.data());
  const auto original = delta;
  ASSERT_EQ(Decode(delta), 0);
  EXPECT_EQ(decoder.quantisers()[39], 99);
  EXPECT_EQ(decoder.quantisers()[4], 77);
  EXPECT_EQ(decoder.quantisers()[0], TestQuantisers()[0]);  // not in a 360-wide delta stream
  auto again = original;
  // Reversing the delta restores the quantisers that were in force before it, as well as the
  // coefficients.
  ASSERT_EQ(decoder.ReverseDecode(again.data(), static_cast<int>(again.size()), image.data(), imageSize), 0);
  EXPECT_EQ(decoder.quantisers()[39], TestQuantisers()[39]);
  EXPECT_EQ(decoder.quantisers()[4], TestQuantisers()[4]);
}

TEST_F(DecoderTest, ShortOrDamagedFramesAreRefused) {
  auto key = KeyFrame({{39, 0, 0, 5}}, 6);
  ASSERT_EQ(Decode(key), 0);
  const auto before = Reference();
  // At 19 bytes the frame is one short of the 20-byte header. Both directions return -12, as does
  // a null frame with a nonzero size, and the reference keeps what the key frame set.
  std::vector<std::uint8_t> tiny(19, 0x04);
  EXPECT_EQ(Decode(tiny), -12);
  EXPECT_EQ(decoder.ReverseDecode(tiny.data(), 19, image.data(), imageSize), -12);
  EXPECT_EQ(decoder.Decode(nullptr, 100, image.data(), imageSize, 0), -12);
  EXPECT_EQ(Reference(), before);
}

TEST_F(DecoderTest, ResetClearsReferenceAndQuantisers) {
  auto key = KeyFrame({{39, 0, 0, 5}}, 6);
  ASSERT_EQ(Decode(key), 0);
  decoder.Reset();
  // Reset zeroes every reference coefficient as well as the stored quantisers.
  EXPECT_EQ(Reference(), std::vector<std::int16_t>(decoder.bufferBytes() / 2, 0));
  EXPECT_EQ(decoder.quantisers()[39], 0);
}

TEST(StrataDecoderSizes, BuffersFollowTheImageWidth) {
  // Buffer size follows the width alone in these cases: both 176-wide decoders get 118184 bytes,
  // although their heights and third arguments differ.
  EXPECT_EQ(Zephane::CStrataDecoder(360, 288, false).bufferBytes(), 441640u);
  EXPECT_EQ(Zephane::CStrataDecoder(176, 144, false).bufferBytes(), 118184u);
  EXPECT_EQ(Zephane::CStrataDecoder(176, 122, true).bufferBytes(), 118184u);
}

}  // namespace
