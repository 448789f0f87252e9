// The stream layout facts and the bounded marker scan, on crafted images,
// from the three places the segment finders start: the first word (band
// removal), behind the header (band blanking) and behind the first
// segment's word (the quantiser filters).
#include <gtest/gtest.h>

#include <ondrel/stream_layout.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "key_stream_cases.h"

namespace {

using brantel::ondrel::FindSegmentMarkers;

TEST(StreamLayout, KeyOrderHoldsEveryBandOnce) {
  std::vector<int> bands(brantel::ondrel::kKeyOrder.begin(), brantel::ondrel::kKeyOrder.end());
  std::sort(bands.begin(), bands.end());
  for (int b = 0; b < brantel::ondrel::kBandCount; ++b) EXPECT_EQ(bands[static_cast<std::size_t>(b)], b);
}

TEST(StreamLayout, SegmentTypes) {
  for (int b = 0; b < 256; ++b) {
    const bool want = (b >= 0x81 && b <= 0x84) || b == 0x8F;
    EXPECT_EQ(brantel::ondrel::IsSegmentType(static_cast<std::uint8_t>(b)), want) << b;
  }
}

// Markers found: how many, the first and the last byte offset.
struct Found {
  std::size_t count, first, last;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "{" << f.count << ", " << f.first << ", " << f.last << "}";
}

Found Scan(const std::vector<std::uint8_t>& image, std::size_t from, std::size_t capacity) {
  std::vector<std::size_t> markers(capacity + 1, 0xDEAD);
  const std::size_t n = FindSegmentMarkers(image.data(), image.size(), from, markers.data(), capacity);
  EXPECT_EQ(markers[capacity], 0xDEADu);  // nothing stored past the capacity
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(markers[i] % 4, 0u);
    EXPECT_GE(markers[i], from);
    EXPECT_LE(markers[i] + 8, image.size());  // both words inside the image
    if (i > 0) {
      EXPECT_GT(markers[i], markers[i - 1]);
    }
  }
  return {n, n ? markers[0] : 0, n ? markers[n - 1] : 0};
}

struct Expected {
  const char* name;
  Found fromStart;        // from byte 0, at most 41
  Found behindHeader;     // from byte 20, at most 42 (42 tells "too many")
  Found behindFirstWord;  // from byte 24, at most 41
};

constexpr Expected kExpected[] = {
    {"Regular", {41, 28, 508}, {41, 28, 508}, {41, 28, 508}},
    {"MarkerInHeader", {41, 8, 496}, {41, 28, 508}, {41, 28, 508}},
    {"MarkerAsLastHeaderWord", {41, 16, 496}, {41, 28, 508}, {41, 28, 508}},
    {"MarkerRightAfterHeader", {41, 20, 500}, {41, 20, 500}, {40, 32, 500}},
    {"MarkerRightAfterHeaderAnd41More", {41, 20, 500}, {42, 20, 512}, {41, 32, 512}},
    {"FortyMarkers", {40, 28, 496}, {40, 28, 496}, {40, 28, 496}},
    {"FortyTwoMarkers", {41, 28, 508}, {42, 28, 520}, {41, 28, 508}},
    {"OneSegment", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"LastTypeByteCut", {40, 28, 496}, {40, 28, 496}, {40, 28, 496}},
    {"EndsWithLastTypeWord", {41, 28, 508}, {41, 28, 508}, {41, 28, 508}},
    {"TrailingPartialWord", {41, 28, 508}, {41, 28, 508}, {41, 28, 508}},
    {"EndsWithMarker", {40, 28, 496}, {40, 28, 496}, {40, 28, 496}},
    {"MarkersBeforeOtherBytes", {41, 28, 548}, {41, 28, 548}, {41, 28, 548}},
    {"DoubleMarker", {41, 28, 512}, {41, 28, 512}, {41, 28, 512}},
    {"UnalignedMarker", {41, 28, 516}, {41, 28, 516}, {41, 28, 516}},
    {"HeaderAndPartOfAWord", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"HeaderAndFirstWord", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"Empty", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};

TEST(StreamLayout, MarkerScanOnCraftedImages) {
  for (const brantel::test::KeyStreamCase& c : brantel::test::CraftedKeyStreams()) {
    SCOPED_TRACE(c.name);
    const Found got[3] = {Scan(c.bytes, 0, 41), Scan(c.bytes, 20, 42), Scan(c.bytes, 24, 41)};
    const Expected* want = brantel::test::FindExpected(kExpected, c.name);
    if (want == nullptr) {
      ADD_FAILURE() << "no expectation:\n    {\"" << c.name << "\", " << got[0] << ", " << got[1] << ", " << got[2]
                    << "},";
      continue;
    }
    EXPECT_EQ(got[0], want->fromStart);
    EXPECT_EQ(got[1], want->behindHeader);
    EXPECT_EQ(got[2], want->behindFirstWord);
  }
}

TEST(StreamLayout, MarkerScanReadsNothingPastTheLength) {
  // A marker whose type byte lies just past the given length is not one, and
  // a start inside a word moves to the next word boundary.
  const std::vector<std::uint8_t> image = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x84,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x8F};
  std::size_t markers[4];
  EXPECT_EQ(FindSegmentMarkers(image.data(), 15, 0, markers, 4), 1u);
  EXPECT_EQ(FindSegmentMarkers(image.data(), 16, 0, markers, 4), 2u);
  EXPECT_EQ(markers[1], 8u);
  EXPECT_EQ(FindSegmentMarkers(image.data(), 16, 1, markers, 4), 1u);
  EXPECT_EQ(markers[0], 8u);
  EXPECT_EQ(FindSegmentMarkers(image.data(), 16, 0, markers, 0), 0u);
  EXPECT_EQ(FindSegmentMarkers(nullptr, 16, 0, markers, 4), 0u);
}

}  // namespace
