#include "band_walk.h"

#include <cstring>

namespace Zephane::detail {

namespace {

constexpr std::size_t kRecordBytes = 32;
constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

bool CollectBands(const std::uint8_t* bandTable, bool lumaOnly, int minBand, BandWalk walk, const BandLimits& limits,
                  BandList& out) {
  out.size = 0;
  const int components = lumaOnly ? 1 : 3;
  for (int c = 0; c < components; ++c) {
    for (int step = 0; step < 14; ++step) {
      const int band = walk == BandWalk::kLowToFine ? c + 39 - 3 * step : c + 3 * step;
      if (band < minBand) continue;
      const std::uint8_t* record = bandTable + band * kRecordBytes;
      const std::uint32_t offset = U32(record + 16);
      if (offset == kAbsent) continue;  // not placed at this scale level
      const int width = U16(record + 4);
      const int height = U16(record + 6);
      if (width > limits.imageWidth || height > limits.imageHeight || width == 0 || height == 0) return false;
      const std::size_t count = (static_cast<std::size_t>(width) * height + 3) / 4 * 4;
      if (offset % 2 != 0 || offset > limits.bufferBytes || count * 2 > limits.bufferBytes - offset) return false;
      BandSpan& span = out.spans[out.size++];
      span.band = band;
      span.level = static_cast<std::int16_t>(U16(record + 24));
      span.first = offset / 2;
      span.count = count;
    }
  }
  return true;
}

}  // namespace Zephane::detail
