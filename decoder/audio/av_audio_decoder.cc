#include "panvex/audio/av_audio_decoder.h"

#include <cstring>

#include "audio/audio_packet_decoder.h"
#include "audio/codec_context.h"

namespace brantel {

namespace {
// Bytes of PCM one decoded step may produce.
constexpr std::size_t kStepBytes = 288000;
}  // namespace

// This generation of the codec library registers its codecs by itself; the
// flag records that nothing is left to do before a codec is looked up.
bool CAVAudioDecoder::m_init = true;

CAVAudioDecoder::CAVAudioDecoder() : m_steps(std::make_unique<pv_internals::AudioPacketDecoder>(kStepBytes)) {}

CAVAudioDecoder::~CAVAudioDecoder() { pv_internals::FreeCodecContext(m_context); }

void CAVAudioDecoder::CloseContext() {
  pv_internals::FreeCodecContext(m_context);
  m_steps->Reset();
}

void CAVAudioDecoder::SetDecoderConfiguration(const void* config, unsigned size) {
  const auto* bytes = static_cast<const unsigned char*>(config);
  if (!bytes) size = 0;
  if (size == m_config.size() && (size == 0 || std::memcmp(bytes, m_config.data(), size) == 0)) return;
  CloseContext();
  m_config.assign(bytes, bytes + size);
}

void CAVAudioDecoder::SetParams(void*) {}

void CAVAudioDecoder::ApplyChannels(std::int32_t channels) {
  if (m_context && channels != m_channels) CloseContext();
  m_channels = channels;
}

void CAVAudioDecoder::SetParams(AUDIO_DECODER_PARAMS* params) {
  if (!params) return;
  ApplyChannels(static_cast<AVAUDIO_DECODER_EXTRA*>(params)->channels);
}

AVCodecContext* CAVAudioDecoder::NewContext(const AVCodec* codec) {
  if (!codec) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  if (m_channels <= 0 || m_channels > 64) {  // no layout for such a count
    avcodec_free_context(&context);
    return nullptr;
  }
  av_channel_layout_uninit(&context->ch_layout);
  av_channel_layout_default(&context->ch_layout, m_channels);
  return context;
}

bool CAVAudioDecoder::OpenPrepared(const AVCodec* codec, AVCodecContext*& context,
                                   const std::vector<unsigned char>& fallbackConfig) {
  const std::vector<unsigned char>& config = m_config.empty() ? fallbackConfig : m_config;
  // A context that did not open cannot decode: it is not kept, so the next
  // Decode tries again.
  if (!pv_internals::SetCodecConfiguration(context, config.data(), config.size()) ||
      avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return false;
  }
  return true;
}

int CAVAudioDecoder::Decode(void* data, long size, void* out, int& outSize) {
  if (!m_context && !AllocateDecoder(m_context)) return -1;
  return m_steps->Decode(m_context, data, size, out, outSize);
}

}  // namespace brantel
