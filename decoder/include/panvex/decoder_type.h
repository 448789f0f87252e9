// The two kinds of decoder.
#pragma once

namespace brantel {

enum DecoderType {
  DECODER_VIDEO = 0,
  DECODER_AUDIO = 1,
};

}  // namespace brantel
