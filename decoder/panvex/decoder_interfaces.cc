// Out-of-line destructors and the fixed answers of the decoder interfaces.
#include "panvex/iaudio_decoder.h"
#include "panvex/idecoder.h"
#include "panvex/ivideo_decoder.h"

namespace brantel {

IDecoder::~IDecoder() = default;

IVideoDecoder::~IVideoDecoder() = default;
DecoderType IVideoDecoder::GetDecoderType() { return DECODER_VIDEO; }

IAudioDecoder::~IAudioDecoder() = default;
DecoderType IAudioDecoder::GetDecoderType() { return DECODER_AUDIO; }

}  // namespace brantel
