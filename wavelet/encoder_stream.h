// The encoder's key stream: the engine's header, then the 42 segments in the
// key order written with the engine's band item writer. Unlike the engine's
// re-coding, band 0 (the full-width luma detail) is coded with its items in
// the fine alphabet, as cameras do, so full-width pictures keep their detail.
//
// The format has no stuffing: coefficient data that happens to form a marker
// word (0xFFFFFFFF followed by another word) would cut its segment short on
// reading. The writer finds such segments so the encoder can code that band
// again with another step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace ondrel {

// Quantised coefficients of the 42 bands, each width x height values row
// after row (an empty vector codes the band as zeros).
using QuantisedBands = std::array<std::vector<int16_t>, kBandCount>;

struct KeyStreamResult {
  bool ok = false;            // false: a value the alphabet cannot hold
  size_t bytes = 0;           // stream length (a multiple of 4)
  int markerBand = -1;        // a band whose data forms a marker word, or -1
};

// Writes the key stream of the geometry (scale level 0) into out (resized to
// the stream's length). A band with q = 0 is written as quantiser 0 and the
// filler byte; every other band with its items.
KeyStreamResult WriteEncoderKeyStream(const Geometry& geometry, const QuantisedBands& bands,
                                      const std::array<uint16_t, kBandCount>& quant, std::vector<uint8_t>& out);

// Upper bound of the stream bytes of a geometry.
size_t EncoderStreamCapacity(const Geometry& geometry);

}  // namespace ondrel
