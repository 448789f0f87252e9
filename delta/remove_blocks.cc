// RemoveWaveletBlocks: drops the segments of the bands a smaller picture does
// not need, keeping the stream's layout (header, key order, markers).
#include <common/byte_reader.h>
#include <ondrel/stream_layout.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "quillet/wavelet_utils.h"

namespace {

constexpr uint32_t kEmptySegment = uint32_t{brantel::ondrel::kSegmentNotCoded} << 24;  // quantiser 0

// Bands below this index are removed.
int RemovedBelow(int width) {
  if (width == 176) return 12;  // levels 0 and 1
  if (width == 360) return 3;   // level 0
  return 0;
}

}  // namespace

void RemoveWaveletBlocks(unsigned char* src, int length, unsigned char* dst, int& dstLength, int width) {
  dstLength = 0;
  if (src == nullptr || dst == nullptr || length <= 0) return;
  const int removedBelow = RemovedBelow(width);
  const size_t size = static_cast<size_t>(length);
  // Every marker from the first word on, at most one per marked segment.
  std::array<size_t, brantel::ondrel::kBandCount - 1> markers;
  const size_t found = brantel::ondrel::FindSegmentMarkers(src, size, 0, markers.data(), markers.size());

  const size_t head = found > 0 ? markers[0] : size;
  std::memcpy(dst, src, head);
  size_t out = head;
  for (size_t i = 0; i < found; ++i) {
    const int band = brantel::ondrel::kKeyOrder[i + 1];
    if (band < removedBelow) {
      brantel::StoreLe32(dst + out, brantel::ondrel::kMarkerWord);
      brantel::StoreLe32(dst + out + 4, kEmptySegment);
      out += 8;
    } else {
      const size_t end = i + 1 < found ? markers[i + 1] : size;
      std::memcpy(dst + out, src + markers[i], end - markers[i]);
      out += end - markers[i];
    }
  }
  dstLength = static_cast<int>(out);
}
