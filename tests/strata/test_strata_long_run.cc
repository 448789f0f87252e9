// A long run of moving pictures: 300 frames with a key frame every 50 and a
// quantiser change inside a stretch. Decoder and encoder references agree
// after every frame; stepping backwards with ReverseDecode (re-entering each
// stretch from its key frame) gives the forward pictures; merged stretches
// lead a decoder to the same end picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "strata_frames.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_encoder.h"
#include "zephane/strata_frame.h"
#include "zephane/strata_transcoder.h"

namespace {

using namespace strata_test;

constexpr int kFrames = 300;
constexpr int kKeyInterval = 50;

struct RunData {
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::vector<std::uint8_t>> images;       // forward decodes
  std::vector<std::vector<std::int16_t>> references;   // decoder reference after each frame
};

std::vector<std::uint16_t> QuantisersOf(int frame) {
  std::vector<std::uint16_t> q = TestQuantisers();
  if (frame >= 120) q[24] = 50, q[7] = 31;  // from frame 120 on, inside a stretch
  return q;
}

class LongRun : public ::testing::Test {
 protected:
  static RunData* run;

  static void SetUpTestSuite() {
    run = new RunData;
    Zephane::CStrataEncoder encoder(kWidth, kHeight, false, false, false);
    encoder.SetQuality(3);
    Zephane::CStrataDecoder decoder(kWidth, kHeight, false);
    std::vector<std::uint8_t> frame(Zephane::MaxFrameBytes(kWidth));
    std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(kWidth));
    for (int i = 0; i < kFrames; ++i) {
      ImageSpec spec{288, 720, false, QuantisersOf(i)};
      auto source = MakeWaveletImage(MovingPattern, i, spec);
      int frameSize = 0;
      ASSERT_EQ(encoder.Encode(source.data(), static_cast<int>(source.size()), frame.data(), frameSize,
                               i % kKeyInterval == 0),
                0)
          << i;
      run->frames.emplace_back(frame.begin(), frame.begin() + frameSize);
      auto copy = run->frames.back();
      int imageSize = 0;
      ASSERT_EQ(decoder.Decode(copy.data(), frameSize, image.data(), imageSize, 0), 0) << i;
      ASSERT_EQ(0, std::memcmp(decoder.reference(), encoder.reference(), decoder.bufferBytes()))
          << "references differ after frame " << i;
      run->images.emplace_back(image.begin(), image.begin() + imageSize);
      run->references.emplace_back(decoder.reference(), decoder.reference() + decoder.bufferBytes() / 2);
    }
  }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
};

RunData* LongRun::run = nullptr;

// Same picture: the same bands and quantisers at the 360-wide scale (the
// header carries the frame the image came from, and the quantisers of the
// bands a half-size picture leaves out may differ).
void ExpectSamePicture(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int frame) {
  Bands x = DecodeStream(a.data(), a.size(), kHeight, kWidth, false);
  Bands y = DecodeStream(b.data(), b.size(), kHeight, kWidth, false);
  ASSERT_EQ(x.work, y.work) << "picture " << frame;
  for (int band = 3; band < 42; ++band) ASSERT_EQ(x.quant[band], y.quant[band]) << "picture " << frame;
}

TEST_F(LongRun, FramesAreKeyEveryFiftyAndCountTheirDistance) {
  ASSERT_EQ(run->frames.size(), static_cast<std::size_t>(kFrames));
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(Zephane::isDeltaKeyframe(run->frames[i].data()), i % kKeyInterval == 0) << i;
    EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(run->frames[i].data()), static_cast<std::uint32_t>(i % kKeyInterval));
    EXPECT_EQ(Zephane::GetDeltaFrameWidth(run->frames[i].data()), 360);
  }
  EXPECT_EQ(run->frames[120][2] & 0x01, 0x01);  // the quantiser change
  EXPECT_EQ(run->frames[121][2] & 0x01, 0x00);
}

TEST_F(LongRun, BackwardsGivesTheForwardPictures) {
  Zephane::CStrataDecoder decoder(kWidth, kHeight, false);
  std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(kWidth));
  int size = 0;
  for (int stretch = (kFrames - 1) / kKeyInterval * kKeyInterval; stretch >= 0; stretch -= kKeyInterval) {
    const int last = std::min(kFrames, stretch + kKeyInterval) - 1;
    decoder.Reset();
    for (int i = stretch; i <= last; ++i) {
      auto f = run->frames[i];
      ASSERT_EQ(decoder.Decode(f.data(), static_cast<int>(f.size()), nullptr, size, 0), 0);
    }
    for (int i = last; i > stretch; --i) {
      auto f = run->frames[i];
      ASSERT_EQ(decoder.ReverseDecode(f.data(), static_cast<int>(f.size()), image.data(), size), 0) << i;
      ASSERT_EQ(f, run->frames[i]) << "frame bytes restored";
      ExpectSamePicture(std::vector<std::uint8_t>(image.begin(), image.begin() + size), run->images[i - 1], i - 1);
      ASSERT_EQ(0, std::memcmp(decoder.reference(), run->references[i - 1].data(), decoder.bufferBytes())) << i - 1;
    }
  }
}

TEST_F(LongRun, MergedStretchesReachTheSameEndPicture) {
  std::vector<std::uint8_t> merged(Zephane::MaxFrameBytes(kWidth));
  std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(kWidth));
  int mergedSize = 0, size = 0;

  // The whole last stretch (key frame included) in one Code call.
  {
    Zephane::CStrataTranscoder t(kWidth, kHeight, false, false);
    std::vector<std::vector<std::uint8_t>> copies(run->frames.begin() + 250, run->frames.end());
    std::vector<void*> pointers;
    std::vector<int> sizes;
    for (auto& c : copies) pointers.push_back(c.data()), sizes.push_back(static_cast<int>(c.size()));
    ASSERT_EQ(t.Code(static_cast<int>(copies.size()), pointers.data(), sizes.data(), merged.data(), mergedSize), 0);
    Zephane::CStrataDecoder decoder(kWidth, kHeight, false);
    ASSERT_EQ(decoder.Decode(merged.data(), mergedSize, image.data(), size, 0), 0);
    ExpectSamePicture(std::vector<std::uint8_t>(image.begin(), image.begin() + size), run->images.back(), kFrames - 1);
  }
  // Every stretch with key frames removed, merged in groups of 10 frames.
  {
    Zephane::CStrataTranscoder t(kWidth, kHeight, false, true);
    Zephane::CStrataDecoder decoder(kWidth, kHeight, false);
    for (int first = 0; first < kFrames; first += 10) {
      ASSERT_EQ(t.StartSequence(false), 0);
      for (int i = first; i < first + 10; ++i) {
        auto f = run->frames[i];
        ASSERT_EQ(t.AddFrame(f.data(), static_cast<int>(f.size())), 0);
      }
      ASSERT_EQ(t.EndSequence(merged.data(), mergedSize), 0);
      EXPECT_FALSE(Zephane::isDeltaKeyframe(merged.data()));
      ASSERT_EQ(decoder.Decode(merged.data(), mergedSize, image.data(), size, 0), 0);
      ASSERT_EQ(0, std::memcmp(decoder.reference(), run->references[first + 9].data(), decoder.bufferBytes()))
          << "after frame " << first + 9;
    }
    ExpectSamePicture(std::vector<std::uint8_t>(image.begin(), image.begin() + size), run->images.back(), kFrames - 1);
  }
}

}  // namespace
