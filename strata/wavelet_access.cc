// The pass-through WaveletDecompress and the band blanking of wavelet images.
#include "zephane/wavelet_access.h"

#include <ondrel/stream_layout.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine_pool.h"

namespace Zephane {

namespace {

constexpr int kBands = brantel::ondrel::kBandCount;
constexpr std::size_t kHeaderBytes = brantel::ondrel::kHeaderBytes;

}  // namespace

void* WaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height, void* dst,
                        unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) {
  return brantel::zephane::PoolWaveletDecompress(src, srcLength, width, height, dst, outWidth, outHeight, lumaOnly);
}

bool EmptyWaveletBlocks(const void* src, int srcLength, void* dst, int& dstLength, const bool* emptyBands) {
  dstLength = 0;
  if (srcLength < 0 || !src || !dst || !emptyBands) return false;
  const auto* in = static_cast<const std::uint8_t*>(src);
  const std::size_t length = static_cast<std::size_t>(srcLength);
  if (length < kHeaderBytes + 4) return false;  // the header and the first segment's word

  // The segment markers behind the header (a 42nd tells there are too many).
  std::array<std::size_t, kBands> markers;
  const std::size_t found =
      brantel::ondrel::FindSegmentMarkers(in, length, kHeaderBytes, markers.data(), markers.size());
  if (found != kBands - 1 || markers[0] == kHeaderBytes) return false;

  auto* out = static_cast<std::uint8_t*>(dst);
  std::memcpy(out, in, kHeaderBytes);
  std::size_t written = kHeaderBytes;
  for (int k = 0; k < kBands; ++k) {
    const std::size_t begin = k == 0 ? kHeaderBytes : markers[k - 1];
    const std::size_t end = k == kBands - 1 ? length : markers[k];
    if (!emptyBands[brantel::ondrel::kKeyOrder[k]]) {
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
    // becomes 0 and the filler byte follows, with no items.
    out[written + 0] = brantel::ondrel::kZeroQuantFiller;
    out[written + 1] = 0x00;
    out[written + 2] = 0x00;
    out[written + 3] = in[first + 3];
    written += 4;
  }
  dstLength = static_cast<int>(written);
  return true;
}

}  // namespace Zephane
