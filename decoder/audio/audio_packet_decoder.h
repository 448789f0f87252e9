// The decode loop shared by the audio decoders: one compressed input through
// an open codec context, each decoded step appended to the caller's buffer
// as interleaved 16-bit PCM while it fits.
#pragma once

#include <cstddef>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

namespace brantel::pv_internals {

class AudioPacketDecoder {
 public:
  // Inputs larger than this are refused.
  static constexpr long kMaxInput = 32768;

  // stepLimit: the most bytes of 16-bit PCM one decoded step may produce (the
  // size of the step buffer of the original call).
  explicit AudioPacketDecoder(std::size_t stepLimit);
  ~AudioPacketDecoder();
  AudioPacketDecoder(const AudioPacketDecoder&) = delete;
  AudioPacketDecoder& operator=(const AudioPacketDecoder&) = delete;

  // Decodes size bytes of data with context. outSize is on entry the capacity
  // of out in bytes (samples of a step that does not fit are dropped), on
  // return the bytes written. 0, or -1 on any failure.
  int Decode(AVCodecContext* context, const void* data, long size, void* out, int& outSize);

  // Forgets the codec state held for a context (after it was closed).
  void Reset();

 private:
  int DecodeSteps(AVCodecContext* context, unsigned char* out, int capacity, int& written);
  // Writes the frame as interleaved 16-bit samples to dst.
  bool Convert(const AVFrame* frame, unsigned char* dst);

  std::size_t m_stepLimit;
  AVPacket* m_packet = nullptr;
  AVFrame* m_frame = nullptr;
  // Sample-format conversion of the last frame layout seen.
  SwrContext* m_swr = nullptr;
  int m_swrFormat = -1;
  int m_swrRate = 0;
  AVChannelLayout m_swrLayout{};
};

}  // namespace brantel::pv_internals
