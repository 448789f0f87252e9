// The bands of a decoded frame as the coders walk them: read from the band
// table the engine returns (<ondrel/stream_layout.h>; a band's coefficients
// start at a byte offset from the work buffer base, which is the buffer
// itself since the coders' buffers are page aligned).
#pragma once

#include <ondrel/stream_layout.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace brantel::zephane {

using brantel::ondrel::kBandCount;
using brantel::ondrel::kBandTableBytes;

struct BandSpan {
  int band = 0;
  int level = 0;
  std::size_t first = 0;  // index of the first coefficient in the buffer
  std::size_t count = 0;  // width * height rounded up to a multiple of 4
};

struct BandList {
  std::array<BandSpan, kBandCount> spans{};
  int size = 0;
  const BandSpan* begin() const { return spans.data(); }
  const BandSpan* end() const { return spans.data() + size; }
};

struct BandLimits {
  int imageWidth = 0;
  int imageHeight = 0;
  std::size_t bufferBytes = 0;
};

enum class BandWalk {
  kLowToFine,  // band c + 39 down to c (the decoders' order)
  kFineToLow,  // band c up to c + 39 (the encoder's order)
};

// Collects the placed bands of the components (luma only, or all three),
// component by component, leaving out bands below minBand. A band wider or
// higher than the picture, with an empty area, or reaching past the buffer
// is damage: returns false.
bool CollectBands(const std::uint8_t* bandTable, bool lumaOnly, int minBand, BandWalk walk, const BandLimits& limits,
                  BandList& out);

}  // namespace brantel::zephane
