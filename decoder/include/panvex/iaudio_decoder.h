// The interface of every audio decoder (slots 0 to 5).
#pragma once

#include "panvex/idecoder.h"

namespace brantel {

// The audio decoders' parameter record; its fields belong to the audio
// decoders.
struct AUDIO_DECODER_PARAMS;

class IAudioDecoder : public IDecoder {
 public:
  ~IAudioDecoder() override;  // slot 0

  // Slot 1: DECODER_AUDIO.
  DecoderType GetDecoderType() override;
  // Slot 2 (from IDecoder): SetDecoderConfiguration.
  virtual void SetParams(void* params) = 0;                  // slot 3
  virtual void SetParams(AUDIO_DECODER_PARAMS* params) = 0;  // slot 4
  // Slot 5: decodes one frame into PCM in out; outSize is on entry the
  // capacity of out in bytes, on return the bytes written.
  virtual int Decode(void* data, long size, void* out, int& outSize) = 0;
};

}  // namespace brantel
