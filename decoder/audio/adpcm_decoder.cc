#include "panvex/audio/adpcm_decoder.h"

#include "audio/audio_packet_decoder.h"
#include "audio/codec_context.h"
#include "panvex/panvex_mutex.h"

namespace brantel {

namespace {
// Bytes of PCM one decoded step may produce.
constexpr std::size_t kStepBytes = 192000;
// IMA ADPCM codes 4 bits a sample; this codec library wants to be told.
constexpr int kImaBitsPerSample = 4;
}  // namespace

const AVCodec* CADPCMDecoder::m_codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);

CADPCMDecoder::CADPCMDecoder() : m_steps(std::make_unique<pv_internals::AudioPacketDecoder>(kStepBytes)) {}

CADPCMDecoder::~CADPCMDecoder() { pv_internals::FreeCodecContext(m_context); }

void CADPCMDecoder::SetDecoderConfiguration(const void*, unsigned) {}

void CADPCMDecoder::SetParams(void* blockAlign) {
  if (!blockAlign) return;
  const std::int32_t align = *static_cast<const std::int32_t*>(blockAlign);
  if (m_context && align != m_blockAlign) {
    pv_internals::FreeCodecContext(m_context);
    m_steps->Reset();
  }
  m_blockAlign = align;
}

void CADPCMDecoder::SetParams(AUDIO_DECODER_PARAMS*) { throw "Unsupported function call."; }

bool CADPCMDecoder::AllocateDecoder(AVCodecContext*& context) {
  if (!m_codec) return false;
  PanvexMutexLock lock;
  context = avcodec_alloc_context3(m_codec);
  if (!context) return false;
  context->workaround_bugs = FF_BUG_AUTODETECT;
  context->flags2 |= AV_CODEC_FLAG2_FAST;
  av_channel_layout_uninit(&context->ch_layout);
  av_channel_layout_default(&context->ch_layout, 1);
  context->block_align = m_blockAlign;
  context->bits_per_coded_sample = kImaBitsPerSample;
  // A context that did not open cannot decode: it is not kept, so the next
  // Decode tries again.
  if (avcodec_open2(context, m_codec, nullptr) < 0) avcodec_free_context(&context);
  return context != nullptr;
}

int CADPCMDecoder::Decode(void* data, long size, void* out, int& outSize) {
  if (!m_context && !AllocateDecoder(m_context)) return -1;
  return m_steps->Decode(m_context, data, size, out, outSize);
}

}  // namespace brantel
