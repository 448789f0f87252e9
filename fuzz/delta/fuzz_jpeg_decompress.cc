// JPEGCodec::Decompress on arbitrary input: byte 0 picks the picture type,
// the rest is the stream. The picture buffer has a capacity the decoder
// must respect.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillet/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const int type = data[0] % 3;
  std::vector<unsigned char> stream(data + 1, data + size);
  static std::vector<unsigned char> picture(1u << 22);
  JPEGCodec codec;
  int width = 0, height = 0;
  codec.Decompress(stream.data(), static_cast<int>(stream.size()), picture.data(), width, height, type,
                   picture.size());
  return 0;
}
