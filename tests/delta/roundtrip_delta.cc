// 200 frames of a moving scene through EncodeFrame and DecodeFrame at each
// picture size: the decoder shows what the encoder's own reconstruction
// shows, frame by frame (which proves that encoder and decoder agree on the
// stream, the rebuilt strip header included); PSNR against the input is
// reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "moving_pictures.h"
#include "quillet/delta_codec.h"

namespace {

using brantel::quillet::testing::MovingFrame;

// The same period goes to both encoder and decoder; they must agree on it.
constexpr int kFrames = 200;
constexpr int kPeriod = 25;

// The 200 frames are made once and shared by all four size instances.
const std::vector<MovingFrame>& Sequence() {
  static const std::vector<MovingFrame> frames = [] {
    std::vector<MovingFrame> f;
    for (int i = 0; i < kFrames; ++i) f.push_back(brantel::quillet::testing::MakeMovingFrame(i));
    return f;
  }();
  return frames;
}

struct Size {
  int width, height;
};

class DeltaRoundTrip : public ::testing::TestWithParam<Size> {};

TEST_P(DeltaRoundTrip, DecoderShowsTheEncodersReconstruction) {
  const Size size = GetParam();
  DeltaEncoder encoder(size.width, size.height, kPeriod);
  // Reconstruction is switched on so that Reconstruction() gives the picture the encoder expects
  // the decoder to show.
  encoder.EnableReconstruction(true);
  // The decoder is also told the 720 x 288 field size of the wavelet images.
  DeltaDecoder decoder(size.width, size.height, 720, 288, kPeriod);
  std::vector<unsigned char> buffer(2000000);
  const size_t bytes = static_cast<size_t>(size.width) * size.height * 2;
  double psnrSum = 0, psnrMin = 99;
  size_t streamBytes = 0;
  // Frames are counted by lastFrameKind() & 3; the report reads slot 1 as full, 3 as wavelet and 2
  // as delta.
  int kinds[4] = {0, 0, 0, 0};
  for (int i = 0; i < kFrames; ++i) {
    const MovingFrame& f = Sequence()[static_cast<size_t>(i)];
    auto picture = brantel::quillet::testing::PackedAt(f, size.width, size.height);
    OutputVideoBuffer out(buffer.data(), buffer.size());
    // A copy is passed so that the shared Sequence() stays as it was made.
    auto wavelet = f.wavelet;
    encoder.EncodeFrame(picture.data(), wavelet.data(), static_cast<int>(wavelet.size()), &out, false);
    ASSERT_FALSE(out.overflowed());
    ++kinds[encoder.lastFrameKind() & 3];
    streamBytes += static_cast<size_t>(out.m_bytes);
    InputVideoBuffer in(buffer.data(), static_cast<size_t>(out.m_bytes));
    const unsigned char* shown = decoder.DecodeFrame(&in);
    ASSERT_FALSE(decoder.lastFrameDamaged()) << "frame " << i;
    // The decoder must consume exactly the bytes the encoder wrote for this frame, no more and no
    // fewer.
    ASSERT_EQ(in.position(), static_cast<size_t>(out.m_bytes)) << "frame " << i;
    ASSERT_EQ(std::memcmp(shown, encoder.Reconstruction(), bytes), 0) << "frame " << i;
    const double psnr = brantel::quillet::testing::Psnr(shown, picture.data(), bytes);
    psnrSum += psnr;
    psnrMin = std::min(psnrMin, psnr);
  }
  std::printf("%d x %d: %d frames (%d full, %d wavelet, %d delta), %.1f bytes per frame, PSNR mean %.2f dB, min %.2f dB\n",
              size.width, size.height, kFrames, kinds[1], kinds[3], kinds[2], double(streamBytes) / kFrames,
              psnrSum / kFrames, psnrMin);
  // More than 100 of the 200 frames must come out as delta frames.
  EXPECT_GT(kinds[2], kFrames / 2);
}

INSTANTIATE_TEST_SUITE_P(EverySize, DeltaRoundTrip,
                         ::testing::Values(Size{720, 288}, Size{360, 288}, Size{176, 144}, Size{88, 72}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
