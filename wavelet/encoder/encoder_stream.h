// The encoder's key stream: the engine's header, then the 42 segments in the
// key order written with the engine's band item writer. Unlike the engine's
// re-coding, band 0 (the full-width luma detail) is coded with its items in
// the fine alphabet, as cameras do, so full-width pictures keep their detail.
//
// The format has no stuffing, but item data never forms a marker word: no
// code of tables A, B and C is all 1 bits, and the longest run of 1 bits an
// item can end with plus the longest one an item can start with is 31, so a
// whole data word of 1 bits cannot occur (the tests check this against the
// tables). A segment's first word starts with its type byte, and the 1-bit
// padding at a segment's end can only make a 0xFFFFFFFF word that is
// followed by the next marker, which the reader takes as data.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ondrel_core/geometry.h"

namespace brantel::ondrel {

// Quantised coefficients of the 42 bands, each width x height values row
// after row (an empty vector codes the band as zeros).
using QuantisedBands = std::array<std::vector<int16_t>, kBandCount>;

struct KeyStreamResult {
  bool ok = false;            // false: a value the alphabet cannot hold
  size_t bytes = 0;           // stream length (a multiple of 4)
};

// Writes the key stream of the geometry (scale level 0) into out (resized to
// the stream's length). A band with q = 0 is written as quantiser 0 and the
// filler byte; every other band with its items.
KeyStreamResult WriteEncoderKeyStream(const Geometry& geometry, const QuantisedBands& bands,
                                      const std::array<uint16_t, kBandCount>& quant, std::vector<uint8_t>& out);

// Upper bound of the stream bytes of a geometry.
size_t EncoderStreamCapacity(const Geometry& geometry);

}  // namespace brantel::ondrel
