// DeltaDecoder::DecodeFrame on arbitrary input. Byte 0 picks the picture
// size (low 2 bits) and the refresh period (1 to 64); the rest is a
// sequence of frames, each a 16-bit little-endian length and that many
// bytes, decoded one after another by one decoder (so delta frames meet
// the state that full frames left).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillet/delta_codec.h"

namespace {

constexpr int kSizes[4][2] = {{720, 288}, {360, 288}, {176, 144}, {88, 72}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int code = data[0] & 3;
  const int period = 1 + ((data[0] >> 2) & 63);
  DeltaDecoder decoder(kSizes[code][0], kSizes[code][1], 720, 288, period);
  size_t at = 1;
  while (at + 2 <= size) {
    size_t length = data[at] | static_cast<size_t>(data[at + 1]) << 8;
    at += 2;
    if (length > size - at) length = size - at;
    // A copy of exactly the frame's bytes, so a read past them is caught.
    std::vector<unsigned char> frame(data + at, data + at + length);
    InputVideoBuffer in(frame.data(), frame.size());
    decoder.DecodeFrame(&in);
    at += length;
  }
  return 0;
}
