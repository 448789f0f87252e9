// Parameter records of the audio decoders. SetParams(AUDIO_DECODER_PARAMS*)
// receives a pointer to the record of the decoder's class; each record
// starts with the channel count. Every field is a signed 32-bit value.
#pragma once

#include <cstdint>

#include "panvex/iaudio_decoder.h"

namespace brantel {

// The common (empty) base of the records below.
struct AUDIO_DECODER_PARAMS {};

// CMP3Decoder, CAACDecoder, CG711uDecoder, CG711ADecoder.
struct AVAUDIO_DECODER_EXTRA : AUDIO_DECODER_PARAMS {
  std::int32_t channels;
};

// CADPCMDecoder2.
struct ADPCM_DECODER_EXTRA : AUDIO_DECODER_PARAMS {
  std::int32_t channels;
  std::int32_t blockAlign;  // bytes per block
};

// CG726Decoder.
struct G726_DECODER_EXTRA : AUDIO_DECODER_PARAMS {
  std::int32_t channels;
  std::int32_t bitRate;  // bits per second: 16000, 24000, 32000 or 40000
};

}  // namespace brantel
