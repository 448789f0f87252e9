#include "audio/audio_packet_decoder.h"

#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/mem.h>
}

namespace brantel::pv_internals {

AudioPacketDecoder::AudioPacketDecoder(std::size_t stepLimit) : m_stepLimit(stepLimit) {}

AudioPacketDecoder::~AudioPacketDecoder() {
  Reset();
  av_packet_free(&m_packet);
  av_frame_free(&m_frame);
}

void AudioPacketDecoder::Reset() {
  swr_free(&m_swr);
  av_channel_layout_uninit(&m_swrLayout);
  m_swrFormat = -1;
  m_swrRate = 0;
}

int AudioPacketDecoder::Decode(AVCodecContext* context, const void* data, long size, void* out, int& outSize) {
  if (!context || size > kMaxInput || size < 0 || (size > 0 && !data)) return -1;
  if (!m_packet) m_packet = av_packet_alloc();
  if (!m_frame) m_frame = av_frame_alloc();
  if (!m_packet || !m_frame) return -1;

  // The codec reads ahead of the data in whole words: it gets a copy with
  // zeroed padding behind the input.
  auto* block = static_cast<unsigned char*>(av_malloc(static_cast<std::size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!block) return -1;
  if (size > 0) std::memcpy(block, data, static_cast<std::size_t>(size));
  std::memset(block + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);

  const int capacity = outSize > 0 ? outSize : 0;
  outSize = 0;
  int result = 0;
  if (size > 0) {
    m_packet->data = block;
    m_packet->size = static_cast<int>(size);
    try {
      // The whole input goes to the codec at once; the codec consumes it in
      // steps (one frame each), which come back one by one.
      int sent = avcodec_send_packet(context, m_packet);
      if (sent == AVERROR(EAGAIN)) {
        // Frames left from before: hand them out first, then send again.
        result = DecodeSteps(context, static_cast<unsigned char*>(out), capacity, outSize);
        if (result == 0) sent = avcodec_send_packet(context, m_packet);
      }
      if (result == 0 && sent < 0) result = -1;
      if (result == 0) result = DecodeSteps(context, static_cast<unsigned char*>(out), capacity, outSize);
    } catch (...) {
      result = -1;
    }
    if (result < 0) {
      // Frames of a failed input are not handed out with the next one.
      while (avcodec_receive_frame(context, m_frame) >= 0) av_frame_unref(m_frame);
    }
    m_packet->data = nullptr;
    m_packet->size = 0;
  }
  av_free(block);
  return result;
}

int AudioPacketDecoder::DecodeSteps(AVCodecContext* context, unsigned char* out, int capacity, int& written) {
  for (;;) {
    const int got = avcodec_receive_frame(context, m_frame);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return 0;
    if (got < 0) return -1;
    const int channels = m_frame->ch_layout.nb_channels;
    const std::size_t bytes = static_cast<std::size_t>(m_frame->nb_samples) * (channels > 0 ? channels : 0) * 2;
    int result = 0;
    if (channels <= 0 || m_frame->nb_samples < 0 || bytes > m_stepLimit) {
      result = -1;  // more than one step may produce
    } else if (bytes > 0 && out && static_cast<std::size_t>(capacity) - written >= bytes) {
      if (Convert(m_frame, out + written))
        written += static_cast<int>(bytes);
      else
        result = -1;
    }
    av_frame_unref(m_frame);
    if (result < 0) return result;
  }
}

bool AudioPacketDecoder::Convert(const AVFrame* frame, unsigned char* dst) {
  const int format = frame->format;
  const int samples = frame->nb_samples;
  if (format == AV_SAMPLE_FMT_S16) {
    std::memcpy(dst, frame->extended_data[0], static_cast<std::size_t>(samples) * frame->ch_layout.nb_channels * 2);
    return true;
  }
  if (format == AV_SAMPLE_FMT_S16P) {
    const int channels = frame->ch_layout.nb_channels;
    auto* out = reinterpret_cast<int16_t*>(dst);
    for (int c = 0; c < channels; ++c) {
      const auto* in = reinterpret_cast<const int16_t*>(frame->extended_data[c]);
      for (int i = 0; i < samples; ++i) out[static_cast<std::size_t>(i) * channels + c] = in[i];
    }
    return true;
  }
  // Other sample formats (float, 32-bit) through the resampling library at
  // one rate, as the codec library's own tools convert them.
  const int rate = frame->sample_rate > 0 ? frame->sample_rate : 48000;
  if (!m_swr || format != m_swrFormat || rate != m_swrRate ||
      av_channel_layout_compare(&m_swrLayout, &frame->ch_layout) != 0) {
    Reset();
    if (av_channel_layout_copy(&m_swrLayout, &frame->ch_layout) < 0 ||
        swr_alloc_set_opts2(&m_swr, &m_swrLayout, AV_SAMPLE_FMT_S16, rate, &m_swrLayout,
                            static_cast<AVSampleFormat>(format), rate, 0, nullptr) < 0 ||
        swr_init(m_swr) < 0) {
      Reset();
      return false;
    }
    m_swrFormat = format;
    m_swrRate = rate;
  }
  uint8_t* planes[1] = {dst};
  const int converted = swr_convert(m_swr, planes, samples, const_cast<const uint8_t**>(frame->extended_data), samples);
  return converted == samples;
}

}  // namespace brantel::pv_internals
