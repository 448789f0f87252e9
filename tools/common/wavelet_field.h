// A field read by the picture reader as the wavelet encoder takes it, and the
// encode step that the tool's commands, the benchmarks and the tests share.
#pragma once

#include <ondrel/encoder.h>

#include <string>

#include "picture_io.h"

namespace brantel::tool {

// The encoder's view of a field's planes (no copy: the field must outlive it).
brantel::ondrel::EncoderField EncoderFieldOf(const YuvField& field);

// Encodes a field (720 x 288 or 243) with the wavelet encoder; on failure
// error holds the encoder's message.
bool EncodeWaveletField(const YuvField& field, const brantel::ondrel::EncoderSettings& settings,
                        brantel::ondrel::EncodedImage* out, std::string* error);

}  // namespace brantel::tool
