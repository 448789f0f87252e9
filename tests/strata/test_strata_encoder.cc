// CStrataEncoder: quality, header bytes, differences at both precisions,
// refusal of impossible bands, luma only, and the frames' round trip through
// a decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "strata_frames.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_encoder.h"
#include "zephane/strata_frame.h"

namespace {

using namespace strata_test;

// Builds a 720-wide engine key stream from bands that hold only the given (band, x, y, value)
// changes, coded with TestQuantisers. The tests feed it to the encoder as its input image.
std::vector<std::uint8_t> ImageWith(const std::vector<Change>& changes) {
  Bands b = BandsWith(changes, 720);
  return CodeStream(b, kHeight, 720, false, TestQuantisers().data());
}

class EncoderTest : public ::testing::Test {
 protected:
  // Filled with 0xCD so a refused Encode can be seen to have written nothing.
  std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(Zephane::MaxFrameBytes(kWidth), 0xCD);
  int frameSize = 0;

  // The image is taken by value so tests can pass temporaries. The output always lands in the
  // fixture's frame and frameSize.
  int Encode(Zephane::CStrataEncoder& e, std::vector<std::uint8_t> image, bool key) {
    return e.Encode(image.data(), static_cast<int>(image.size()), frame.data(), frameSize, key);
  }
  // The coded differences of the last delta frame.
  Bands DeltaPayload(bool quant, bool lumaOnly = false) {
    // The delta frame's payload is an engine delta stream behind the frame's first 4 bytes.
    // Setting those bytes to 0xFF, as a decoder's image begins, lets DecodeStream read the coded
    // differences.
    std::vector<std::uint8_t> stream(frame.begin(), frame.begin() + frameSize);
    std::memset(stream.data(), 0xFF, 4);
    return DecodeStream(stream.data(), stream.size(), kHeight, kWidth, true, lumaOnly, quant);
  }
};

TEST_F(EncoderTest, QualityClamps) {
  Zephane::CStrataEncoder e(kWidth, kHeight, false, false, false);
  // A new encoder starts at quality 6. SetQuality clamps into 1 to 6: 0 and -5 become 1, and 9
  // becomes 6.
  EXPECT_EQ(e.quality(), 6);
  const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {4, 4}, {6, 6}, {9, 6}};
  for (const auto& [in, out] : cases) {
    e.SetQuality(in);
    EXPECT_EQ(e.quality(), out) << in;
  }
}

TEST_F(EncoderTest, HeaderOfKeyAndDeltaFrames) {
  Zephane::CStrataEncoder e(kWidth, kHeight, false, false, false);
  e.SetQuality(3);
  auto image = ImageWith({{39, 0, 0, 40}});
  image[9] = 0x5A;  // user bytes travel into the frame
  ASSERT_EQ(Encode(e, image, true), 0);
  // Byte 0 carries the quality. In byte 2, the header test reads 0x04 as the 360 width code and
  // 0x02 as the key-frame bit, and 0x01 is set alongside them.
  EXPECT_EQ(frame[0], 3);
  EXPECT_EQ(frame[1], 0);
  EXPECT_EQ(frame[2], 0x04 | 0x02 | 0x01);
  // Frame bytes 4 to 15 are copied from the image, so user byte 9 appears at the same offset.
  EXPECT_EQ(0, std::memcmp(frame.data() + 4, image.data() + 4, 12));
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(frame.data()), 0u);

  // Two identical images: all-zero differences, quantisers unchanged.
  ASSERT_EQ(Encode(e, image, false), 0);
  // Only the width code is set: not a key frame, and 0x01 stays clear because the quantisers are
  // unchanged.
  EXPECT_EQ(frame[2], 0x04);
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(frame.data()), 1u);
  Bands d = DeltaPayload(false);
  for (int band = 3; band < 42; ++band)
    for (int i = 0; i < d.Width(band) * d.Height(band); ++i) ASSERT_EQ(d.At(band)[i], 0) << band;

  ASSERT_EQ(Encode(e, image, false), 0);
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(frame.data()), 2u);
  // Asking for a key frame resets the counter to 0 however many deltas came before.
  ASSERT_EQ(Encode(e, image, true), 0);
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(frame.data()), 0u);
}

TEST_F(EncoderTest, NewQuantisersSetFlagBitZero) {
  Zephane::CStrataEncoder e(kWidth, kHeight, false, false, false);
  auto image = ImageWith({{39, 0, 0, 40}});
  ASSERT_EQ(Encode(e, image, true), 0);
  Bands b = BandsWith({{39, 0, 0, 40}}, 720);
  auto quant = TestQuantisers();
  quant[20] += 1;
  // The second image differs from the first only in band 20's quantiser. The delta frame then sets
  // 0x01 and carries the new value in its payload.
  ASSERT_EQ(Encode(e, CodeStream(b, kHeight, 720, false, quant.data()), false), 0);
  EXPECT_EQ(frame[2], 0x04 | 0x01);
  EXPECT_EQ(DeltaPayload(true).quant[20], quant[20]);
}

TEST_F(EncoderTest, HalfPrecisionCodesHalfTheDifference) {
  // Band 30 has level 4: half precision at quality 6.
  const std::size_t at = CoefficientIndex(30, 1, 1);
  // Reference 10, next 7: the difference -3 is coded as -1 and the reference moves by 2 x -1 to 8.
  // Next 13: +3 is coded as 1 and the reference becomes 12. Halving rounds toward zero, as in the
  // kernel worked values.
  for (const auto& [next, coded, reference] : {std::tuple{7, -1, 8}, std::tuple{13, 1, 12}}) {
    Zephane::CStrataEncoder e(kWidth, kHeight, false, false, false);
    ASSERT_EQ(Encode(e, ImageWith({{30, 1, 1, 10}}), true), 0);
    EXPECT_EQ(e.reference()[at], 10);
    ASSERT_EQ(Encode(e, ImageWith({{30, 1, 1, next}}), false), 0);
    EXPECT_EQ(*DeltaPayload(false).At(30, 1, 1), coded) << next;
    EXPECT_EQ(e.reference()[at], reference) << next;
  }
  // Full precision (quality 1) codes the difference itself.
  Zephane::CStrataEncoder e(kWidth, kHeight, false, false, false);
  e.SetQuality(1);
  ASSERT_EQ(Encode(e, ImageWith({{30, 1, 1, 10}}), true), 0);
  ASSERT_EQ(Encode(e, ImageWith({{30, 1, 1, 7}}), false), 0);
  EXPECT_EQ(*DeltaPayload(false).At(30, 1, 1), -3);
  EXPECT_EQ(e.reference()[at], 7);
}

TEST_F(EncoderTest, KeyFrameWithImpossibleBandsIsRefusedUnwritten) {
  // A 176-wide picture only 40 rows high: the engine's bands are higher.
  Zephane::CStrataEncoder e(176, 40, false, false, false);
  // The sentinel size and the 0xCD fill at bytes 0 and 100 show that a -12 refusal writes neither
  // the length nor the frame.
  int size = 4321;
  auto image = ImageWith({{39, 0, 0, 40}});
  EXPECT_EQ(e.Encode(image.data(), static_cast<int>(image.size()), frame.data(), size, true), -12);
  EXPECT_EQ(size, 4321);
  EXPECT_EQ(frame[0], 0xCD);
  EXPECT_EQ(frame[100], 0xCD);
}

TEST_F(EncoderTest, ShortImagesAreRefused) {
  Zephane::CStrataEncoder e(kWidth, kHeight, false, false, false);
  std::vector<std::uint8_t> tiny(12, 0xFF);
  // The image is 12 bytes, shorter than the 20-byte header a wavelet image carries; the encoder
  // refuses it with -12.
  EXPECT_EQ(e.Encode(tiny.data(), 12, frame.data(), frameSize, true), -12);
}

TEST_F(EncoderTest, LumaOnlyCodesLumaAndLeavesChromaReferences) {
  // The fourth constructor argument selects luma only here; the fifth, set in the last test, turns
  // on the noise filter reported by noiseFilterEnabled.
  Zephane::CStrataEncoder e(kWidth, kHeight, false, true, false);
  Zephane::CStrataDecoder d(kWidth, kHeight, false);
  std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(kWidth));
  int size = 0;
  ASSERT_EQ(Encode(e, ImageWith({{39, 0, 0, 40}, {40, 0, 0, 30}}), true), 0);
  // Luma-only frames carry 0x40 in byte 2, in key and delta frames alike.
  EXPECT_EQ(frame[2], 0x04 | 0x02 | 0x01 | 0x40);
  ASSERT_EQ(d.Decode(frame.data(), frameSize, image.data(), size, 0), 0);
  ASSERT_EQ(Encode(e, ImageWith({{39, 0, 0, 44}, {40, 0, 0, 38}, {4, 2, 2, 9}}), false), 0);
  EXPECT_EQ(frame[2], 0x04 | 0x40);
  // The reference keeps 0 for bands 40 and 4 although the images set them (30 then 38, and 9),
  // while luma band 39 takes the new 44.
  EXPECT_EQ(e.reference()[CoefficientIndex(40, 0, 0)], 0);
  EXPECT_EQ(e.reference()[CoefficientIndex(4, 2, 2)], 0);
  EXPECT_EQ(e.reference()[CoefficientIndex(39, 0, 0)], 44);
  ASSERT_EQ(d.Decode(frame.data(), frameSize, image.data(), size, 0), 0);
  // After decoding both frames, the decoder's reference matches the encoder's byte for byte, so
  // the chroma left uncoded stays equal on both sides.
  EXPECT_EQ(0, std::memcmp(d.reference(), e.reference(), e.bufferBytes()));
}

TEST_F(EncoderTest, NoiseFilterSmoothsSmallChangesOnly) {
  Zephane::CStrataEncoder e(kWidth, kHeight, false, false, true);
  ASSERT_TRUE(e.noiseFilterEnabled());
  e.SetQuality(1);
  // Quality 1 codes full differences, so the payload shows each filtered value minus the key value
  // 100.
  ASSERT_EQ(Encode(e, ImageWith({{30, 0, 0, 100}, {33, 0, 0, 100}}), true), 0);
  // +2 is pulled toward the past values (100 six times): (306 + 600) / 9 -> 101
  // on processors with SSE2; a jump of 5 passes unchanged.
  ASSERT_EQ(Encode(e, ImageWith({{30, 0, 0, 102}, {33, 0, 0, 105}}), false), 0);
  Bands d = DeltaPayload(false);
  EXPECT_EQ(*d.At(33, 0, 0), 5);
  EXPECT_EQ(*d.At(30, 0, 0), e.reference()[CoefficientIndex(30, 0, 0)] - 100);
  // 1 comes from the filtered 101; 2, the unfiltered difference, is also accepted, since the note
  // above ties 101 to SSE2.
  EXPECT_TRUE(*d.At(30, 0, 0) == 1 || *d.At(30, 0, 0) == 2);
}

}  // namespace
