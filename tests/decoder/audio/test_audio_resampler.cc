// AudioResamplerPVInternal: buffer sizes, output length and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "panvex/audio/audio_resampler.h"

namespace brantel {
namespace {

// A 440 Hz sine of amplitude 8000 at the given rate, interleaved, with the same value in every
// channel.
std::vector<short> Tone(unsigned samples, int channels, int rate) {
  std::vector<short> pcm(samples * channels);
  for (unsigned i = 0; i < samples; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * channels + c] = static_cast<short>(8000 * std::sin(2 * M_PI * 440 * i / rate));
  return pcm;
}

// MaxOutput is the input scaled by the rate ratio plus one: 160 * 16000 / 8000 + 1 = 321.
// BufferSamples is channels * (MaxOutput + 10240): 321 + 10240 = 10561.
TEST(AudioResampler, SizesFollowTheRates) {
  AudioResamplerPVInternal resampler(8000, 16000, 1, 160);
  EXPECT_EQ(resampler.MaxOutput(), 321);
  EXPECT_EQ(resampler.BufferSamples(), 10561u);

  std::vector<short> in = Tone(160, 1, 8000);
  short* out = nullptr;
  unsigned outCount = 0;
  unsigned total = 0;
  for (int call = 0; call < 10; ++call) {
    ASSERT_EQ(resampler.Resample(in.data(), 160, out, outCount), 0);
    // A single call's count may stray from 320 because of the filter delay, but it never exceeds
    // MaxOutput.
    EXPECT_NEAR(outCount, 320.0, 20.0) << "call " << call;
    EXPECT_LE(outCount, 321u);
    total += outCount;
  }
  // Over many calls the delay of the filter no longer matters.
  EXPECT_NEAR(total, 3200.0, 20.0);
}

TEST(AudioResampler, StereoDownAndUp) {
  struct Case {
    int in, out, channels, maxInput, maxOutput;
  };
  // Down by a factor of 6, up by a factor of 4, and an equal-rate case. For example, 441 * 44100 /
  // 11025 + 1 = 1765.
  const Case cases[] = {{48000, 8000, 2, 960, 161}, {11025, 44100, 2, 441, 1765}, {16000, 16000, 1, 320, 321}};
  for (const Case& c : cases) {
    AudioResamplerPVInternal resampler(c.in, c.out, c.channels, c.maxInput);
    EXPECT_EQ(resampler.MaxOutput(), c.maxOutput);
    EXPECT_EQ(resampler.BufferSamples(), static_cast<std::size_t>(c.channels) * (c.maxOutput + 10240));
    std::vector<short> in = Tone(c.maxInput, c.channels, c.in);
    short* out = nullptr;
    unsigned total = 0, outCount = 0;
    for (int call = 0; call < 5; ++call)
      if (resampler.Resample(in.data(), c.maxInput, out, outCount) == 0) total += outCount;
    // Less the filter's delay: half its 16 taps, in output samples.
    const double delay = 8.0 * std::max(1.0, double(c.out) / c.in);
    EXPECT_NEAR(total, 5.0 * c.maxInput * c.out / c.in, delay + 4) << c.in << " -> " << c.out;
  }
}

TEST(AudioResampler, FailuresHaveTheirTexts) {
  // A zero or negative input rate makes the constructor throw a C string.
  for (int rate : {0, -8000}) {
    try {
      AudioResamplerPVInternal resampler(rate, 16000, 1, 160);
      FAIL() << "no exception for " << rate;
    } catch (const char* text) {
      EXPECT_STREQ(text, "Resampling initialization failed.\n");
    }
  }
  AudioResamplerPVInternal resampler(8000, 16000, 1, 160);
  short* out = nullptr;
  // outCount starts at 7 to show that a failed call still sets it to zero.
  unsigned outCount = 7;
  short none = 0;
  EXPECT_EQ(resampler.Resample(&none, 0, out, outCount), -1);  // nothing produced
  EXPECT_EQ(outCount, 0u);
}

}  // namespace
}  // namespace brantel
