// The 20-byte header shared by key streams and delta streams: a marker word,
// then four words holding 16 bytes in stream order: the field flag (0x40 or
// 0x41; the engine writes 0x40), the version (0) and 14 user bytes (zeros
// from the engine, free for outside encoders). Because of the word packing,
// each group of four bytes is stored reversed in memory (byte 7 is the flag).
#pragma once

#include <cstddef>
#include <cstdint>

#include <ondrel/stream_layout.h>

#include "ondrel_core/bstream.h"

namespace brantel::ondrel {

inline constexpr uint8_t kFieldFlagWritten = 0x40;
inline constexpr uint8_t kFieldFlagOther = 0x41;
inline constexpr uint8_t kStreamVersion = 0x00;

struct StreamHeader {
  uint8_t fieldFlag = kFieldFlagWritten;
  uint8_t version = kStreamVersion;
  uint8_t user[14] = {};
};

// Reads and checks the header: word 0 must be a marker (so at least two
// words, and word 1 is not 0xFFFFFFFF), the flag 0x40 or 0x41, the version 0.
// On success the reader stands at word 5 with its segment counter at -1 (the
// first segment has no marker) and the header is stored in *out when given.
// On failure the reader's state is undefined.
bool ReadStreamHeader(BitReader& r, StreamHeader* out = nullptr);

// Writes the engine's header (marker, 0x40, 0x00, 14 zero bytes) and sets
// the segment counter to -1.
void WriteStreamHeader(BitWriter& w);

}  // namespace brantel::ondrel
