// WaveletDecompress on arbitrary key streams: the first byte chooses the call
// (see fuzz_options.h; bit 4 requests line doubling to a frame, bit 5 decodes
// in place with the source inside the output buffer), the rest is the stream.
// The engine must never read beyond the stream, never write beyond the
// output rows, and report the output size it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ondrel_core/engine.h"
#include "fuzz_options.h"

namespace {

brantel::ondrel::Engine& Instance() {
  static brantel::ondrel::Engine engine;
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const ondrel_fuzz::CallOptions o = ondrel_fuzz::ParseOptions(data[0]);
  const uint8_t* stream = data + 1;
  const size_t length = size - 1;

  unsigned short outWidth = o.requestedWidth;
  unsigned short outHeight = o.flag4 ? static_cast<unsigned short>(2 * o.height) : o.height;
  // Rows of 2 x the requested width (at least the output width); line
  // doubling and the 176/88 mapping at most double the field height.
  const size_t dstBytes = size_t{2} * 720 * 2 * o.height;
  std::vector<uint8_t> dst;
  const uint8_t* src = stream;
  if (o.flag5) {
    // In place: the source occupies the start of the output buffer.
    dst.assign(dstBytes > length ? dstBytes : length, 0);
    std::memcpy(dst.data(), stream, length);
    src = dst.data();
  } else {
    dst.assign(dstBytes, 0);
  }

  void* result = Instance().Decompress(src, length, o.width, o.height, dst.data(), &outWidth, &outHeight, o.lumaOnly);
  if (result != nullptr) {
    if (result != dst.data()) std::abort();
    if (outWidth % 8 != 0 || outWidth == 0 || outWidth > 720) std::abort();
    if (size_t{2} * outWidth * outHeight > dstBytes) std::abort();
  }
  return 0;
}
