// CADPCMDecoder: IMA ADPCM (WAV block layout), one channel, into 16-bit PCM.
// The block alignment is set with SetParams(void*) (a pointer to a signed
// 32-bit value); the record form of SetParams is not supported.
#pragma once

#include <cstdint>
#include <memory>

#include "panvex/audio/audio_decoder_params.h"

struct AVCodec;
struct AVCodecContext;

namespace brantel {

namespace pv_internals {
class AudioPacketDecoder;
}

class CADPCMDecoder : public IAudioDecoder {
 public:
  CADPCMDecoder();
  ~CADPCMDecoder() override;

  void SetDecoderConfiguration(const void* config, unsigned size) override;  // does nothing
  // Block alignment: a context open with another alignment is closed, and the
  // next Decode opens one with the new value. Null changes nothing.
  void SetParams(void* blockAlign) override;
  // Throws "Unsupported function call." (const char*).
  void SetParams(AUDIO_DECODER_PARAMS* params) override;
  // Decodes up to 32768 bytes; samples go to out while they fit in the
  // capacity outSize (bytes), the rest are dropped. 0 or -1.
  int Decode(void* data, long size, void* out, int& outSize) override;

 protected:
  // Opens a context (named mutex held); true when one exists.
  bool AllocateDecoder(AVCodecContext*& context);

 private:
  static const AVCodec* m_codec;

  AVCodecContext* m_context = nullptr;
  std::int32_t m_blockAlign = 0;
  std::unique_ptr<pv_internals::AudioPacketDecoder> m_steps;
};

}  // namespace brantel
