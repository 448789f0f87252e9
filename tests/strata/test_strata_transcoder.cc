// CStrataTranscoder: merging, key frame removal, reversed sequences and the
// argument checks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "strata_frames.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"
#include "zephane/strata_transcoder.h"

namespace {

using namespace strata_test;

// The output buffer is filled with 0xCD, so bytes the transcoder did not write stand out, and
// outSize receives the length it wrote.
class TranscoderTest : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> out = std::vector<std::uint8_t>(Zephane::MaxFrameBytes(kWidth), 0xCD);
  int outSize = 0;

  // Builds parallel pointer and size arrays from the listed frames and passes their count, so
  // frames are merged in the order the call site lists them.
  int Code(Zephane::CStrataTranscoder& t, std::vector<std::vector<std::uint8_t>*> frames) {
    std::vector<void*> pointers;
    std::vector<int> sizes;
    for (auto* f : frames) {
      pointers.push_back(f->data());
      sizes.push_back(static_cast<int>(f->size()));
    }
    return t.Code(static_cast<int>(frames.size()), pointers.data(), sizes.data(), out.data(), outSize);
  }
  // Decodes only the written bytes, after overwriting the first four with 0xFF, passing delta and
  // quant through to DecodeStream.
  Bands Payload(bool delta, bool quant) {
    std::vector<std::uint8_t> stream(out.begin(), out.begin() + outSize);
    std::memset(stream.data(), 0xFF, 4);
    return DecodeStream(stream.data(), stream.size(), kHeight, kWidth, delta, false, quant);
  }
};

// Zero frames gives -31, a frame whose byte 2 is set to 0x08 gives -21 (the code the decoder
// returns in the trace test), and AddReverseFrame on a transcoder made with key frame removal
// gives -101.
TEST_F(TranscoderTest, ArgumentChecks) {
  Zephane::CStrataTranscoder t(kWidth, kHeight, false, false);
  EXPECT_EQ(t.Code(0, nullptr, nullptr, out.data(), outSize), -31);
  auto wrongWidth = DeltaFrame({}, 6, 1);
  wrongWidth[2] = 0x08;
  auto ok = DeltaFrame({}, 6, 2);
  EXPECT_EQ(Code(t, {&ok, &wrongWidth}), -21);
  Zephane::CStrataTranscoder removing(kWidth, kHeight, false, true);
  auto frame = DeltaFrame({}, 6, 1);
  EXPECT_EQ(removing.AddReverseFrame(frame.data(), static_cast<int>(frame.size())), -101);
}

// Merging adds coefficients: +1 and -1 at band 30 (1,1) sum to 0, while band 24's 4 survives. The
// output counter is 1 even though the inputs carry 5 and 6.
TEST_F(TranscoderTest, OppositeChangesMergeToZero) {
  Zephane::CStrataTranscoder t(kWidth, kHeight, false, false);
  auto plus = DeltaFrame({{30, 1, 1, 1}, {24, 0, 0, 4}}, 6, 5);
  auto minus = DeltaFrame({{30, 1, 1, -1}}, 6, 6);
  const auto plusCopy = plus;
  ASSERT_EQ(Code(t, {&plus, &minus}), 0);
  EXPECT_EQ(plus, plusCopy);  // inputs are left as they were
  EXPECT_EQ(out[2], 0x04);
  Bands merged = Payload(true, false);
  EXPECT_EQ(*merged.At(30, 1, 1), 0);
  EXPECT_EQ(*merged.At(24, 0, 0), 4);
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(out.data()), 1u);
}

// A lone key frame comes out byte for byte. A lone delta with counter 40 comes out with counter 1,
// and only its first 20 bytes may differ.
TEST_F(TranscoderTest, SingleFrameIsCopiedWithTheCounter) {
  Zephane::CStrataTranscoder t(kWidth, kHeight, false, false);
  auto key = KeyFrame({{39, 0, 0, 3}}, 6);
  ASSERT_EQ(Code(t, {&key}), 0);
  ASSERT_EQ(outSize, static_cast<int>(key.size()));
  EXPECT_EQ(0, std::memcmp(out.data(), key.data(), key.size()));
  auto delta = DeltaFrame({{39, 0, 0, 3}}, 6, 40);
  ASSERT_EQ(Code(t, {&delta}), 0);
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(out.data()), 1u);
  EXPECT_EQ(0, std::memcmp(out.data() + 20, delta.data() + 20, delta.size() - 20));
}

// The transcoder keeps state between Code calls. After the delta put 5 at band 30 (1,1), the key
// frame's 7 there comes out as 2, and band 39's 9 stays 9 because nothing preceded it.
TEST_F(TranscoderTest, KeyFrameRemovalCodesTheKeyFrameAsItsDifference) {
  Zephane::CStrataTranscoder t(kWidth, kHeight, false, true);
  auto delta = DeltaFrame({{30, 1, 1, 5}}, 1, 1);
  ASSERT_EQ(Code(t, {&delta}), 0);  // a single delta frame passes unchanged
  EXPECT_EQ(0, std::memcmp(out.data() + 20, delta.data() + 20, delta.size() - 20));
  auto key = KeyFrame({{30, 1, 1, 7}, {39, 0, 0, 9}}, 1);
  ASSERT_EQ(Code(t, {&key}), 0);
  EXPECT_EQ(out[2] & 0x02, 0);  // no longer a key frame
  EXPECT_EQ(out[2] & 0x01, 0x01);
  Bands d = Payload(true, true);
  EXPECT_EQ(*d.At(30, 1, 1), 2);
  EXPECT_EQ(*d.At(39, 0, 0), 9);
  // The quantiser bit is set, and band 30's quantiser is carried into the output.
  EXPECT_EQ(d.quant[30], TestQuantisers()[30]);
}

// Stepping a decoder through all four frames and decoding their single merge must leave identical
// references. Both low bits of byte 2 are set on the merged frame.
TEST_F(TranscoderTest, MergedFrameTakesADecoderToTheSameState) {
  // Key, then three deltas; merged with StartSequence/AddFrame/EndSequence.
  std::vector<std::vector<std::uint8_t>> frames = {KeyFrame({{39, 0, 0, 10}, {21, 2, 2, -4}}, 6),
                                                   DeltaFrame({{39, 0, 0, 3}}, 6, 1),
                                                   DeltaFrame({{21, 2, 2, 2}, {5, 1, 1, 6}}, 6, 2),
                                                   DeltaFrame({{39, 0, 0, -1}, {40, 3, 3, 2}}, 6, 3)};
  Zephane::CStrataDecoder step(kWidth, kHeight, false);
  std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(kWidth));
  int size = 0;
  for (auto f : frames) ASSERT_EQ(step.Decode(f.data(), static_cast<int>(f.size()), image.data(), size, 0), 0);

  Zephane::CStrataTranscoder t(kWidth, kHeight, false, false);
  ASSERT_EQ(t.StartSequence(false), 0);
  for (auto& f : frames) ASSERT_EQ(t.AddFrame(f.data(), static_cast<int>(f.size())), 0);
  ASSERT_EQ(t.EndSequence(out.data(), outSize), 0);
  EXPECT_EQ(out[2] & 0x03, 0x03);
  Zephane::CStrataDecoder merged(kWidth, kHeight, false);
  ASSERT_EQ(merged.Decode(out.data(), outSize, image.data(), size, 0), 0);
  EXPECT_EQ(0, std::memcmp(merged.reference(), step.reference(), step.bufferBytes()));

  // The deltas backwards make a frame that steps the decoder back to the key frame.
  Zephane::CStrataDecoder keyOnly(kWidth, kHeight, false);
  auto key = frames[0];
  ASSERT_EQ(keyOnly.Decode(key.data(), static_cast<int>(key.size()), nullptr, size, 0), 0);
  ASSERT_EQ(t.StartSequence(false), 0);
  // Deltas are added from the last to the first, and the result, decoded on top of the frame-3
  // state, must return the decoder to the key frame's state.
  for (int i = 3; i >= 1; --i) ASSERT_EQ(t.AddReverseFrame(frames[i].data(), static_cast<int>(frames[i].size())), 0);
  ASSERT_EQ(t.EndSequence(out.data(), outSize), 0);
  ASSERT_EQ(step.Decode(out.data(), outSize, nullptr, size, 0), 0);
  EXPECT_EQ(0, std::memcmp(keyOnly.reference(), step.reference(), step.bufferBytes()));
}

// With StartSequence(true) the output has b's size and b's bytes from offset 20 on, and its
// counter is 2.
TEST_F(TranscoderTest, PassThroughKeepsTheLastFrame) {
  Zephane::CStrataTranscoder t(kWidth, kHeight, false, false);
  auto a = DeltaFrame({{39, 0, 0, 1}}, 6, 1);
  auto b = DeltaFrame({{39, 0, 0, 2}}, 6, 2);
  ASSERT_EQ(t.StartSequence(true), 0);
  ASSERT_EQ(t.AddFrame(a.data(), static_cast<int>(a.size())), 0);
  ASSERT_EQ(t.AddFrame(b.data(), static_cast<int>(b.size())), 0);
  ASSERT_EQ(t.EndSequence(out.data(), outSize), 0);
  ASSERT_EQ(outSize, static_cast<int>(b.size()));
  EXPECT_EQ(0, std::memcmp(out.data() + 20, b.data() + 20, b.size() - 20));
  EXPECT_EQ(Zephane::GetFramesSinceKeyFrame(out.data()), 2u);
}

// Repeating a setting is accepted, and the last call decides the reported state.
TEST_F(TranscoderTest, KeyFrameRemovalSwitch) {
  Zephane::CStrataTranscoder t(kWidth, kHeight, false, false);
  t.SetKeyFrameRemoval(true);
  EXPECT_TRUE(t.keyFrameRemoval());
  t.SetKeyFrameRemoval(true);
  t.SetKeyFrameRemoval(false);
  EXPECT_FALSE(t.keyFrameRemoval());
}

}  // namespace
