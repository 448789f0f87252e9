// The layout of the engine's coded streams and of its band table, for code
// that finds its way through a stream without decoding it.
//
// A stream is an array of 32-bit little-endian words: a 20-byte header, then
// one segment per band. The first segment starts right after the header; each
// later one starts with the marker word 0xFFFFFFFF. A segment's first word
// holds its type byte in bits 24..31 (the byte at offset 3 of the word) and
// the band's 16-bit quantiser in bits 8..23. A key stream holds the 42 bands
// in the key order below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ondrel/ondrel.h"

namespace brantel::ondrel {

inline constexpr int kBandCount = 42;  // band i belongs to component i % 3 (0 Y, 1 U, 2 V)
inline constexpr std::size_t kHeaderBytes = 20;
inline constexpr std::uint32_t kMarkerWord = 0xFFFFFFFFu;

// The bands of a key stream's segments, first to last.
// Internal linkage (no `inline`): each library keeps its own copy rather
// than exporting one for every other library to bind to.
constexpr std::array<std::uint8_t, kBandCount> kKeyOrder = {
    6, 9, 20, 22, 19, 23, 17, 25, 16, 26, 14, 28, 13, 29, 11, 31, 10, 32, 8, 34, 7,
    35, 5, 37, 4, 38, 2, 40, 1, 41, 0, 39, 12, 36, 15, 33, 18, 30, 21, 27, 24, 3};

// Segment type bytes.
inline constexpr std::uint8_t kSegmentCoarseChroma = 0x81;
inline constexpr std::uint8_t kSegmentCoarseLuma = 0x82;
inline constexpr std::uint8_t kSegmentFineChroma = 0x83;
inline constexpr std::uint8_t kSegmentFineLuma = 0x84;
inline constexpr std::uint8_t kSegmentNotCoded = 0x8F;
// Filler byte written after quantiser 0 in place of items.
inline constexpr std::uint8_t kZeroQuantFiller = 0xE7;

constexpr bool IsSegmentType(std::uint8_t b) {
  return (b >= kSegmentCoarseChroma && b <= kSegmentFineLuma) || b == kSegmentNotCoded;
}

// The band table of a partial decode: records of the layout of
// OndrelBandRecord, records 0 to 41 for the bands, the last one all zeros.
inline constexpr std::size_t kBandRecordBytes = sizeof(OndrelBandRecord);
inline constexpr std::size_t kBandTableBytes = ONDREL_BAND_TABLE_BYTES;
inline constexpr std::size_t kBandTableRecords = kBandTableBytes / kBandRecordBytes;
inline constexpr std::uint32_t kBandAbsent = ONDREL_BAND_ABSENT;
static_assert(kBandTableRecords == kBandCount + 1 && kBandTableBytes % kBandRecordBytes == 0);

// Finds segment markers: a marker word at a word boundary followed by a word
// whose type byte (the marker's byte 7) is a segment type. Looks at the whole
// words from byte `from` on (rounded up to a word boundary); both words of a
// marker lie inside `length`, and nothing at or past `length` is read. Stores
// the byte offset of each marker word found in markers[0 .. capacity) and
// stops when that is full; returns how many it stored.
inline std::size_t FindSegmentMarkers(const std::uint8_t* stream, std::size_t length, std::size_t from,
                                      std::size_t* markers, std::size_t capacity) {
  if (stream == nullptr) return 0;
  const std::size_t words = length / 4;
  std::size_t found = 0;
  for (std::size_t i = from / 4 + (from % 4 != 0); i + 1 < words && found < capacity; ++i) {
    const std::uint8_t* w = stream + 4 * i;
    const std::uint32_t word = static_cast<std::uint32_t>(w[0]) | static_cast<std::uint32_t>(w[1]) << 8 |
                               static_cast<std::uint32_t>(w[2]) << 16 | static_cast<std::uint32_t>(w[3]) << 24;
    if (word == kMarkerWord && IsSegmentType(w[7])) markers[found++] = 4 * i;
  }
  return found;
}

}  // namespace brantel::ondrel
