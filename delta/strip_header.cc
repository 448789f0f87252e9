// The strip header of delta frames: the first 562 bytes of a JPEGCodec
// type-1 compression of a w x 8 strip at quality 75. They hold only marker
// segments (start of image, JFIF, quantisation tables, the frame header with
// the strip's width, Huffman tables) and no picture data, so they are the
// same for every strip of that width; the encoder drops them and the
// decoder puts them back. Built once from an 8-pixel strip; for other widths
// the frame header's width field is patched.
#include <cstring>
#include <mutex>
#include <vector>

#include "quillet/delta_codec.h"

namespace {

struct Template {
  bool ok = false;
  unsigned char bytes[brantel::quillet::kStripHeaderBytes];
  int widthOffset = 0;  // big-endian width field of the frame header
};

Template BuildTemplate() {
  Template t;
  std::vector<unsigned char> strip(8 * 8 * 2, 0);
  std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes);
  JPEGCodec codec;
  int size = 0;
  if (!codec.Compress(strip.data(), 8, 8, jpeg.data(), size, 1) || size <= brantel::quillet::kStripHeaderBytes)
    return t;
  // Walk the marker segments to the frame header (SOF0).
  size_t p = 2;
  while (p + 4 <= static_cast<size_t>(brantel::quillet::kStripHeaderBytes)) {
    if (jpeg[p] != 0xFF) return t;
    const int marker = jpeg[p + 1];
    const size_t length = (static_cast<size_t>(jpeg[p + 2]) << 8) | jpeg[p + 3];
    if (marker == 0xC0) {
      t.widthOffset = static_cast<int>(p + 7);
      break;
    }
    if (marker == 0xDA) return t;  // picture data before a frame header
    p += 2 + length;
  }
  if (t.widthOffset == 0 || t.widthOffset + 2 > brantel::quillet::kStripHeaderBytes) return t;
  std::memcpy(t.bytes, jpeg.data(), brantel::quillet::kStripHeaderBytes);
  t.ok = true;
  return t;
}

}  // namespace

const unsigned char* DeltaDecoder::StripHeader(int stripWidth) {
  static const Template base = BuildTemplate();
  if (!base.ok || stripWidth <= 0 || stripWidth > 65535) return nullptr;
  // One header per thread: the result stays valid until the thread asks for
  // another width.
  thread_local unsigned char header[brantel::quillet::kStripHeaderBytes];
  thread_local int headerWidth = -1;
  if (headerWidth != stripWidth) {
    std::memcpy(header, base.bytes, sizeof header);
    header[base.widthOffset] = static_cast<unsigned char>(stripWidth >> 8);
    header[base.widthOffset + 1] = static_cast<unsigned char>(stripWidth & 0xFF);
    headerWidth = stripWidth;
  }
  return header;
}
