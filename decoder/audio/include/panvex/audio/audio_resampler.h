// AudioResamplerPVInternal: converts interleaved 16-bit PCM from one sample
// rate to another (windowed-sinc filter of 16 taps, 1024 phases, cut-off 0.8).
#pragma once

#include <vector>

struct SwrContext;

namespace brantel {

class AudioResamplerPVInternal {
 public:
  // maxInput: the most samples per channel a call will pass. Throws
  // "Resampling initialization failed.\n" (const char*) when the resampler
  // cannot be set up.
  AudioResamplerPVInternal(int inputRate, int outputRate, int channels, int maxInput);
  virtual ~AudioResamplerPVInternal();
  AudioResamplerPVInternal(const AudioResamplerPVInternal&) = delete;
  AudioResamplerPVInternal& operator=(const AudioResamplerPVInternal&) = delete;

  // Resamples count samples per channel of in. On success out points to the
  // resampler's own buffer (valid until the next call), outCount holds the
  // samples per channel produced, and the result is 0; -1 when nothing was
  // produced.
  int Resample(short* in, unsigned count, short*& out, unsigned& outCount);

  // Largest output per call in samples per channel: outputRate x maxInput /
  // inputRate + 1, truncated.
  int MaxOutput() const { return m_maxOutput; }
  int InputRate() const { return m_inputRate; }
  int OutputRate() const { return m_outputRate; }
  int Channels() const { return m_channels; }
  // Size of the output buffer in samples (all channels).
  std::size_t BufferSamples() const { return m_buffer.size(); }

 private:
  SwrContext* m_context = nullptr;
  int m_inputRate;
  int m_outputRate;
  int m_channels;
  int m_maxOutput;
  std::vector<short> m_buffer;
};

}  // namespace brantel
