#include "panvex/audio/av_audio_decoders.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace brantel {

// Each class looks its codec up once, when the library loads.
const AVCodec* CADPCMDecoder2::m_codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_WAV);
const AVCodec* CMP3Decoder::m_codec = avcodec_find_decoder(AV_CODEC_ID_MP3);
const AVCodec* CAACDecoder::m_codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
const AVCodec* CG711uDecoder::m_codec = avcodec_find_decoder(AV_CODEC_ID_PCM_MULAW);
const AVCodec* CG711ADecoder::m_codec = avcodec_find_decoder(AV_CODEC_ID_PCM_ALAW);
const AVCodec* CG726Decoder::m_codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_G726);

namespace {

// Automatic work-arounds for encoder defects, and speed before exactness where
// the codec offers the choice.
void Tolerant(AVCodecContext* context) {
  context->workaround_bugs = FF_BUG_AUTODETECT;
  context->flags2 |= AV_CODEC_FLAG2_FAST;
}

// IMA ADPCM codes 4 bits a sample; this codec library wants to be told.
constexpr int kImaBitsPerSample = 4;
constexpr int kG726SampleRate = 8000;

}  // namespace

void CADPCMDecoder2::SetParams(AUDIO_DECODER_PARAMS* params) {
  if (!params) return;
  const auto* extra = static_cast<ADPCM_DECODER_EXTRA*>(params);
  ApplyChannels(extra->channels);
  if (HasContext() && extra->blockAlign != m_blockAlign) CloseContext();
  m_blockAlign = extra->blockAlign;
}

bool CADPCMDecoder2::AllocateDecoder(AVCodecContext*& context) {
  return OpenContext(m_codec, context, [this](AVCodecContext* c) {
    Tolerant(c);
    c->block_align = m_blockAlign;
    c->bits_per_coded_sample = kImaBitsPerSample;
  });
}

bool CMP3Decoder::AllocateDecoder(AVCodecContext*& context) { return OpenContext(m_codec, context, Tolerant); }

bool CAACDecoder::AllocateDecoder(AVCodecContext*& context) {
  // Audio specific configuration: object type 2 (low complexity), sampling
  // frequency index 3 (48000 Hz), channel configuration 1 or 2.
  const std::vector<unsigned char> fallback = {0x11, static_cast<unsigned char>(Channels() == 2 ? 0x90 : 0x88)};
  return OpenContext(m_codec, context, [](AVCodecContext*) {}, fallback);
}

bool CG711uDecoder::AllocateDecoder(AVCodecContext*& context) {
  return OpenContext(m_codec, context, [](AVCodecContext*) {});
}

bool CG711ADecoder::AllocateDecoder(AVCodecContext*& context) {
  return OpenContext(m_codec, context, [](AVCodecContext*) {});
}

void CG726Decoder::SetParams(AUDIO_DECODER_PARAMS* params) {
  if (!params) return;
  const auto* extra = static_cast<G726_DECODER_EXTRA*>(params);
  ApplyChannels(extra->channels);
  if (HasContext() && extra->bitRate != m_bitRate) CloseContext();
  m_bitRate = extra->bitRate;
}

bool CG726Decoder::AllocateDecoder(AVCodecContext*& context) {
  return OpenContext(m_codec, context, [this](AVCodecContext* c) {
    c->sample_rate = kG726SampleRate;
    c->bit_rate = m_bitRate;
    // The codec takes its code size (bits a sample) from here.
    c->bits_per_coded_sample = m_bitRate / kG726SampleRate;
  });
}

}  // namespace brantel
