// Crafted wavelet images for the code that finds a key stream's segments by
// their markers without decoding it (band removal, band blanking, the
// quantiser filters). Each case has the layout of a key stream (20-byte
// header, the first segment's word, marked segments) with one oddity a
// marker scan could get wrong. Segment k's first word holds a segment type
// and the quantiser 1000 + k; one payload word follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_reader.h"

namespace brantel::test {

struct KeyStreamCase {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

namespace key_stream_cases {

inline constexpr std::uint32_t kMarker = 0xFFFFFFFFu;

inline std::uint32_t SegmentWord(int k) {
  static constexpr std::uint8_t kTypes[] = {0x81, 0x82, 0x83, 0x84, 0x8F};
  return static_cast<std::uint32_t>(kTypes[k % 5]) << 24 | static_cast<std::uint32_t>(1000 + k) << 8;
}

// Header words, then segments 0 .. segments - 1 (each marked but the first).
inline std::vector<std::uint32_t> Words(int segments) {
  std::vector<std::uint32_t> w = {kMarker, 0x40000000u, 0, 0, 0};
  for (int k = 0; k < segments; ++k) {
    if (k > 0) w.push_back(kMarker);
    w.push_back(SegmentWord(k));
    w.push_back(0x01020300u + static_cast<std::uint32_t>(k));
  }
  return w;
}

inline std::vector<std::uint8_t> Bytes(const std::vector<std::uint32_t>& words) {
  std::vector<std::uint8_t> b(4 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) brantel::StoreLe32(b.data() + 4 * i, words[i]);
  return b;
}

// Word index of segment k's marker in Words() (k >= 1).
inline std::size_t MarkerWord(int k) { return 6 + 3 * static_cast<std::size_t>(k - 1) + 1; }

}  // namespace key_stream_cases

inline std::vector<KeyStreamCase> CraftedKeyStreams() {
  using namespace key_stream_cases;
  std::vector<KeyStreamCase> cases;
  cases.push_back({"Regular", Bytes(Words(42))});
  {
    auto w = Words(42);
    w[2] = kMarker;  // a marker inside the header
    w[3] = 0x81000000u;
    cases.push_back({"MarkerInHeader", Bytes(w)});
  }
  {
    auto w = Words(42);
    w[4] = kMarker;  // the header's last word, followed by the first segment's type
    cases.push_back({"MarkerAsLastHeaderWord", Bytes(w)});
  }
  {
    auto w = Words(41);
    w.insert(w.begin() + 5, kMarker);  // the first segment marked, right after the header
    cases.push_back({"MarkerRightAfterHeader", Bytes(w)});
  }
  {
    auto w = Words(42);
    w.insert(w.begin() + 5, kMarker);
    cases.push_back({"MarkerRightAfterHeaderAnd41More", Bytes(w)});
  }
  cases.push_back({"FortyMarkers", Bytes(Words(41))});
  cases.push_back({"FortyTwoMarkers", Bytes(Words(43))});
  cases.push_back({"OneSegment", Bytes(Words(1))});
  {
    auto b = Bytes(Words(42));
    b.resize(4 * (MarkerWord(41) + 1) + 3);  // the last marker's type byte is cut off
    cases.push_back({"LastTypeByteCut", b});
  }
  {
    auto b = Bytes(Words(42));
    b.resize(4 * (MarkerWord(41) + 1) + 4);  // the stream ends with the last type word
    cases.push_back({"EndsWithLastTypeWord", b});
  }
  {
    auto b = Bytes(Words(42));
    b.push_back(0xFF);  // an odd length: a partial word at the end
    b.push_back(0x84);
    cases.push_back({"TrailingPartialWord", b});
  }
  {
    auto w = Words(42);
    w.resize(MarkerWord(41) + 1);  // the last marker is the last word
    cases.push_back({"EndsWithMarker", Bytes(w)});
  }
  {
    auto w = Words(42);
    // Marker words followed by bytes that are no segment type, inside
    // segment 3's payload.
    const std::uint32_t notTypes[] = {0x80000000u, 0x85000000u, 0x8E000000u, 0x90000000u, 0x7F000000u};
    auto at = w.begin() + static_cast<std::ptrdiff_t>(MarkerWord(3) + 2);
    for (std::uint32_t t : notTypes) {
      at = w.insert(at, {kMarker, t}) + 2;
    }
    cases.push_back({"MarkersBeforeOtherBytes", Bytes(w)});
  }
  {
    auto w = Words(42);
    w.insert(w.begin() + static_cast<std::ptrdiff_t>(MarkerWord(5)), kMarker);  // two marker words in a row
    cases.push_back({"DoubleMarker", Bytes(w)});
  }
  {
    auto b = Bytes(Words(42));
    // Marker bytes off the word grid in segment 2's payload.
    const std::size_t p = 4 * (MarkerWord(2) + 2) + 2;
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(p), {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x84});
    cases.push_back({"UnalignedMarker", b});
  }
  {
    auto b = Bytes(Words(42));
    b.resize(23);
    cases.push_back({"HeaderAndPartOfAWord", b});
  }
  {
    auto b = Bytes(Words(42));
    b.resize(24);
    cases.push_back({"HeaderAndFirstWord", b});
  }
  cases.push_back({"Empty", {}});
  return cases;
}

// FNV-1a over bytes, to pin an output in a table.
inline std::uint64_t Fnv1a(const std::uint8_t* p, std::size_t n) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The row of an expectation table named like a case, or null (the test
// then prints the row to add).
template <class Row, std::size_t N>
const Row* FindExpected(const Row (&table)[N], const std::string& name) {
  for (const Row& row : table)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace brantel::test
