// The pass-through WaveletDecompress and the band blanking of wavelet images.
#include "zephane/wavelet_access.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine_pool.h"

namespace Zephane {

namespace {

constexpr int kBands = 42;
constexpr int kHeaderWords = 5;

// The order in which a key stream holds the segments of the 42 bands.
constexpr int kKeyOrder[kBands] = {6,  9,  20, 22, 19, 23, 17, 25, 16, 26, 14, 28, 13, 29, 11, 31, 10, 32, 8,  34, 7,
                                   35, 5,  37, 4,  38, 2,  40, 1,  41, 0,  39, 12, 36, 15, 33, 18, 30, 21, 27, 24, 3};

std::uint32_t WordAt(const std::uint8_t* p, std::size_t word) {
  std::uint32_t w;
  std::memcpy(&w, p + 4 * word, 4);
  return w;  // little-endian host
}

bool IsSegmentType(std::uint8_t b) { return (b >= 0x81 && b <= 0x84) || b == 0x8F; }

}  // namespace

void* WaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height, void* dst,
                        unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) {
  return detail::PoolWaveletDecompress(src, srcLength, width, height, dst, outWidth, outHeight, lumaOnly);
}

bool EmptyWaveletBlocks(const void* src, int srcLength, void* dst, int& dstLength, const bool* emptyBands) {
  dstLength = 0;
  if (srcLength < 0 || !src || !dst || !emptyBands) return false;
  const auto* in = static_cast<const std::uint8_t*>(src);
  const std::size_t words = static_cast<std::size_t>(srcLength) / 4;
  if (words < kHeaderWords + 1) return false;

  // Segment markers: a 0xFFFFFFFF word followed by a word whose top byte is
  // a segment type. The header cannot hold one, so the scan starts behind it.
  std::vector<std::size_t> markers;
  for (std::size_t i = kHeaderWords; i + 1 < words; ++i)
    if (WordAt(in, i) == 0xFFFFFFFFu && IsSegmentType(in[4 * i + 7])) markers.push_back(i);
  if (markers.size() != kBands - 1 || markers[0] == kHeaderWords) return false;

  auto* out = static_cast<std::uint8_t*>(dst);
  std::memcpy(out, in, 4 * kHeaderWords);
  std::size_t written = 4 * kHeaderWords;
  for (int k = 0; k < kBands; ++k) {
    const std::size_t begin = k == 0 ? 4 * kHeaderWords : 4 * markers[k - 1];
    const std::size_t end = k == kBands - 1 ? static_cast<std::size_t>(srcLength) : 4 * markers[k];
    if (!emptyBands[kKeyOrder[k]]) {
      std::memcpy(out + written, in + begin, end - begin);
      written += end - begin;
      continue;
    }
    std::size_t first = begin;
    if (k > 0) {
      std::memcpy(out + written, in + begin, 4);  // the marker
      written += 4;
      first += 4;
    }
    // The segment's first word keeps its type byte (byte 3); the quantiser
    // becomes 0 and the filler byte 0xE7 follows, with no items.
    out[written + 0] = 0xE7;
    out[written + 1] = 0x00;
    out[written + 2] = 0x00;
    out[written + 3] = in[first + 3];
    written += 4;
  }
  dstLength = static_cast<int>(written);
  return true;
}

}  // namespace Zephane
