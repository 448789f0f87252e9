/*
 * Wraps a swresample context that converts interleaved 16-bit samples between two rates, with the
 * same default channel layout on both sides. The constructor checks its arguments, sizes one
 * output buffer from the largest expected input and throws the init message on any failure.
 * Resample then converts each call into that reused buffer.
 */
#include "panvex/audio/audio_resampler.h"

#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace brantel {

namespace {

constexpr const char* kInitFailed = "Resampling initialization failed.\n";
// Room in the output buffer beyond the largest output, in samples per channel.
constexpr int kOutputSlack = 10240;
// Windowed-sinc filter: 16 taps, 2^10 phases, no interpolation between
// phases, cut-off at 0.8 of the lower Nyquist frequency.
constexpr int kFilterLength = 16;
constexpr int kPhaseShift = 10;
constexpr double kCutoff = 0.8;

}  // namespace

AudioResamplerPVInternal::AudioResamplerPVInternal(int inputRate, int outputRate, int channels, int maxInput)
    : m_inputRate(inputRate), m_outputRate(outputRate), m_channels(channels), m_maxOutput(0) {
  if (inputRate <= 0 || outputRate <= 0 || channels <= 0 || channels > 64 || maxInput < 0) throw kInitFailed;
  // Example: 8000 to 48000 Hz with maxInput 1024 gives 48000 x 1024 / 8000 + 1 = 6145 samples per
  // channel.
  const double largest = std::floor(static_cast<double>(outputRate) * maxInput / inputRate + 1);
  // The cap keeps m_maxOutput within int and bounds the buffer size.
  if (largest > (1 << 26)) throw kInitFailed;
  m_maxOutput = static_cast<int>(largest);

  AVChannelLayout layout;
  av_channel_layout_default(&layout, channels);
  int ok = swr_alloc_set_opts2(&m_context, &layout, AV_SAMPLE_FMT_S16, outputRate, &layout, AV_SAMPLE_FMT_S16,
                               inputRate, 0, nullptr);
  av_channel_layout_uninit(&layout);
  if (ok >= 0) {
    av_opt_set_int(m_context, "filter_size", kFilterLength, 0);
    av_opt_set_int(m_context, "phase_shift", kPhaseShift, 0);
    av_opt_set_int(m_context, "linear_interp", 0, 0);
    av_opt_set_double(m_context, "cutoff", kCutoff, 0);
    ok = swr_init(m_context);
  }
  // Covers both a failed allocation and a failed swr_init; the context is freed here because the
  // destructor does not run for a constructor that throws.
  if (ok < 0) {
    swr_free(&m_context);
    throw kInitFailed;
  }
  // The buffer holds the largest output plus 10240 samples per channel of slack.
  m_buffer.resize(static_cast<std::size_t>(channels) * (m_maxOutput + kOutputSlack));
}

AudioResamplerPVInternal::~AudioResamplerPVInternal() { swr_free(&m_context); }

int AudioResamplerPVInternal::Resample(short* in, unsigned count, short*& out, unsigned& outCount) {
  outCount = 0;
  // swr_convert takes an int count, so larger counts are refused.
  if (!in || count > static_cast<unsigned>(INT32_MAX)) return -1;
  uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(m_buffer.data())};
  const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(in)};
  // Capacity in samples per channel, as swr_convert expects.
  const int capacity = static_cast<int>(m_buffer.size() / static_cast<std::size_t>(m_channels));
  const int produced = swr_convert(m_context, dst, capacity, src, static_cast<int>(count));
  // An error and an empty output both return -1, with outCount left at 0.
  if (produced <= 0) return -1;
  outCount = static_cast<unsigned>(produced);
  out = m_buffer.data();
  return 0;
}

}  // namespace brantel
