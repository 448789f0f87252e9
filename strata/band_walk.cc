/*
 * Reads the engine's band table for each component in the chosen order, skipping bands below
 * minBand or not placed, checking each band against the picture and the work buffer, and recording
 * its level and coefficient range; one bad record fails the whole walk.
 */
#include "band_walk.h"

#include <common/byte_reader.h>

#include <cstddef>

namespace brantel::zephane {

bool CollectBands(const std::uint8_t* bandTable, bool lumaOnly, int minBand, BandWalk walk, const BandLimits& limits,
                  BandList& out) {
  out.size = 0;
  const int components = lumaOnly ? 1 : 3;
  for (int c = 0; c < components; ++c) {
    for (int step = 0; step < 14; ++step) {
      // Bands of a component are 3 apart: component 0 walks 39, 36, ..., 0 from low to fine, and
      // 0, 3, ..., 39 the other way.
      const int band = walk == BandWalk::kLowToFine ? c + 39 - 3 * step : c + 3 * step;
      if (band < minBand) continue;
      // The table holds kBandTableBytes bytes: every record is inside it.
      const std::uint8_t* record = bandTable + static_cast<std::size_t>(band) * brantel::ondrel::kBandRecordBytes;
      const std::uint32_t offset = brantel::LoadLe32(record + offsetof(OndrelBandRecord, offset));
      if (offset == brantel::ondrel::kBandAbsent) continue;  // not placed at this scale level
      const int width = brantel::LoadLe16(record + offsetof(OndrelBandRecord, width));
      const int height = brantel::LoadLe16(record + offsetof(OndrelBandRecord, height));
      if (width > limits.imageWidth || height > limits.imageHeight || width == 0 || height == 0) return false;
      const std::size_t count = (static_cast<std::size_t>(width) * height + 3) / 4 * 4;
      // Coefficients are 2 bytes each, so offsets must be even; subtracting only after offset <=
      // bufferBytes keeps the bound from wrapping. A 45 x 30 band counts 1352 coefficients.
      if (offset % 2 != 0 || offset > limits.bufferBytes || count * 2 > limits.bufferBytes - offset) return false;
      BandSpan& span = out.spans[out.size++];
      span.band = band;
      span.level = static_cast<std::int16_t>(brantel::LoadLe16(record + offsetof(OndrelBandRecord, level)));
      span.first = offset / 2;
      span.count = count;
    }
  }
  return true;
}

}  // namespace brantel::zephane
