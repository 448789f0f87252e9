// The codec-library audio decoders. Each opens its codec with the settings
// named below; all produce interleaved 16-bit PCM.
#pragma once

#include "panvex/audio/av_audio_decoder.h"

namespace brantel {

// IMA ADPCM (WAV block layout) with a channel count and block alignment
// (ADPCM_DECODER_EXTRA); either change closes an open context.
class CADPCMDecoder2 : public CAVAudioDecoder {
 public:
  void SetParams(AUDIO_DECODER_PARAMS* params) override;
  using CAVAudioDecoder::SetParams;

 protected:
  bool AllocateDecoder(AVCodecContext*& context) override;

 private:
  static const AVCodec* m_codec;
  std::int32_t m_blockAlign = 0;
};

// MP3 frames.
class CMP3Decoder : public CAVAudioDecoder {
 protected:
  bool AllocateDecoder(AVCodecContext*& context) override;

 private:
  static const AVCodec* m_codec;
};

// AAC. Without configuration bytes the context gets the default audio
// specific configuration: AAC low complexity at 48000 Hz, one channel
// (0x11 0x88) or two (0x11 0x90) after the channel count.
class CAACDecoder : public CAVAudioDecoder {
 protected:
  bool AllocateDecoder(AVCodecContext*& context) override;

 private:
  static const AVCodec* m_codec;
};

// G.711 mu-law.
class CG711uDecoder : public CAVAudioDecoder {
 protected:
  bool AllocateDecoder(AVCodecContext*& context) override;

 private:
  static const AVCodec* m_codec;
};

// G.711 A-law.
class CG711ADecoder : public CAVAudioDecoder {
 protected:
  bool AllocateDecoder(AVCodecContext*& context) override;

 private:
  static const AVCodec* m_codec;
};

// G.726 at 8000 Hz with a channel count and bit rate (G726_DECODER_EXTRA);
// either change closes an open context.
class CG726Decoder : public CAVAudioDecoder {
 public:
  void SetParams(AUDIO_DECODER_PARAMS* params) override;
  using CAVAudioDecoder::SetParams;

 protected:
  bool AllocateDecoder(AVCodecContext*& context) override;

 private:
  static const AVCodec* m_codec;
  std::int32_t m_bitRate = 0;
};

}  // namespace brantel
