// Closing the audio decoders' codec contexts under the named mutex.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace brantel::pv_internals {

// Closes and frees context (null is ignored) with the named mutex held, and
// sets it to null.
void FreeCodecContext(AVCodecContext*& context);

// A copy of bytes for a context's codec configuration (extradata), with the
// zeroed padding the codec library reads ahead into; null for none.
bool SetCodecConfiguration(AVCodecContext* context, const unsigned char* bytes, std::size_t size);

}  // namespace brantel::pv_internals
