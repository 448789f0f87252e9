// RemoveWaveletBlocks: drops the segments of the bands a smaller picture does
// not need, keeping the stream's layout (header, key order, markers).
#include <cstring>

#include "key_stream.h"
#include "quillet/wavelet_utils.h"
#include "word_io.h"

namespace {

constexpr uint32_t kMarker = 0xFFFFFFFFu;
constexpr uint32_t kEmptySegment = 0x8F000000u;  // type 0x8F, quantiser 0

// Bands below this index are removed.
int RemovedBelow(int width) {
  if (width == 176) return 12;  // levels 0 and 1
  if (width == 360) return 3;   // level 0
  return 0;
}

// A marker word at byte offset p: 0xFFFFFFFF followed by a word whose top
// byte is a segment type (0x81 to 0x84 or 0x8F).
bool SegmentMarkerAt(const unsigned char* src, int length, int p) {
  if (p + 8 > length || quillet::LoadWord(src + p) != kMarker) return false;
  const unsigned char type = src[p + 7];
  return (type >= 0x81 && type <= 0x84) || type == 0x8F;
}

}  // namespace

void RemoveWaveletBlocks(unsigned char* src, int length, unsigned char* dst, int& dstLength, int width) {
  dstLength = 0;
  if (src == nullptr || dst == nullptr || length <= 0) return;
  const int removedBelow = RemovedBelow(width);
  int markers[ondrel::kBandCount];
  int found = 0;
  for (int p = 0; p + 8 <= length && found < ondrel::kBandCount - 1; p += 4)
    if (SegmentMarkerAt(src, length, p)) markers[found++] = p;

  const int head = found > 0 ? markers[0] : length;
  std::memcpy(dst, src, static_cast<size_t>(head));
  int out = head;
  for (int i = 0; i < found; ++i) {
    const int band = ondrel::kKeyOrder[static_cast<size_t>(i) + 1];
    if (band < removedBelow) {
      quillet::StoreWord(dst + out, kMarker);
      quillet::StoreWord(dst + out + 4, kEmptySegment);
      out += 8;
    } else {
      const int end = i + 1 < found ? markers[i + 1] : length;
      std::memcpy(dst + out, src + markers[i], static_cast<size_t>(end - markers[i]));
      out += end - markers[i];
    }
  }
  dstLength = out;
}
