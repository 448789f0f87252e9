// Key streams (the wavelet image format): after the header, 42 segments, one
// per band, in the key order (kKeyOrder, <ondrel/stream_layout.h>). Each
// segment is a type byte, the band's 16-bit quantiser, the band's items and
// 1-bit padding to the word end; every segment but the first starts with a
// marker word.
//
// Reading follows the fault rules of the format: a fault ends the current
// segment; the end of the data (fault 4) ends the stream, any other fault
// resynchronises to the next marker and decoding continues with the next
// position, the faulted band keeping what was decoded of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <ondrel/stream_layout.h>

#include "ondrel_core/band_items.h"
#include "ondrel_core/bstream.h"
#include "ondrel_core/geometry.h"

namespace brantel::ondrel {

// What happened to one segment while reading (for inspection tools).
struct SegmentReport {
  int band = -1;
  uint8_t type = 0;
  uint16_t quant = 0;
  bool headerRead = false;  // type and quantiser were read
  bool decoded = false;     // its items were decoded (else skipped)
  size_t startByte = 0;     // first byte of the segment (its marker, if any)
  size_t byteLength = 0;    // bytes up to the next segment's start (or the data end)
  Fault fault = Fault::kNone;
};

struct KeyReadOptions {
  bool lumaOnly = false;
};

// Reads the segments that follow the header into the bands of `targets`
// (bands with a null target are skipped). Each quantiser read is stored in
// quant[band]; others are left alone. Reports, when given, receive one entry
// per segment reached.
void ReadKeySegments(BitReader& r, const Geometry& geometry, const BandTargets& targets, const KeyReadOptions& options,
                     uint16_t* quant, std::vector<SegmentReport>* reports = nullptr);

// Writes the 42 segments (after a header written by WriteStreamHeader): a
// band below the scale level, a chroma band when lumaOnly, or a band with
// quantiser 0 is written without its coefficients (one zero run over the
// band, or for quantiser 0 the filler byte 0xE7 and no items); band 0 is
// written with no items at all; every other band with its items. Returns
// false when a coefficient cannot be coded (the stream must not be used).
bool WriteKeySegments(BitWriter& w, const Geometry& geometry, const BandTargets& source, const uint16_t* quant,
                      bool lumaOnly);

}  // namespace brantel::ondrel
