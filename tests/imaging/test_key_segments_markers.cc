// ForEachKeySegment on crafted images: the first segment right after the
// header, then the marked segments found behind the first segment's word,
// at most 41. Each case's visits (band and offset, in order) are pinned.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "filters_wavelet/key_segments.h"
#include "key_stream_cases.h"

namespace {

// Each row belongs to one crafted case and holds the number of visits, the offset of the last
// visit (0 when there is none), and an FNV-1a hash of the visit sequence as the test below encodes
// it.
struct Expected {
  const char* name;
  int visits;
  std::size_t lastOffset;
  std::uint64_t hash;  // of the (band, offset) pairs in order
};

// Several marker cases must give exactly the row of Regular, 42 visits ending at offset 512. Every
// case with no visits carries the hash of an empty sequence.
constexpr Expected kExpected[] = {
    {"Regular", 42, 512, 0x7555acd6a5575fe7ull},
    {"MarkerInHeader", 42, 512, 0x7555acd6a5575fe7ull},
    {"MarkerAsLastHeaderWord", 42, 512, 0x7555acd6a5575fe7ull},
    {"MarkerRightAfterHeader", 41, 504, 0xe3f6b375462beef4ull},
    {"MarkerRightAfterHeaderAnd41More", 42, 516, 0xd9e8a40a4a81bfebull},
    {"FortyMarkers", 41, 500, 0xa96b4a3f9b5ddbdcull},
    {"FortyTwoMarkers", 42, 512, 0x7555acd6a5575fe7ull},
    {"OneSegment", 1, 20, 0x4b9e792020083dbdull},
    {"LastTypeByteCut", 41, 500, 0xa96b4a3f9b5ddbdcull},
    {"EndsWithLastTypeWord", 42, 512, 0x7555acd6a5575fe7ull},
    {"TrailingPartialWord", 42, 512, 0x7555acd6a5575fe7ull},
    {"EndsWithMarker", 41, 500, 0xa96b4a3f9b5ddbdcull},
    {"MarkersBeforeOtherBytes", 42, 552, 0xe8d2223f8a500213ull},
    {"DoubleMarker", 42, 516, 0x420097e3f0cf3f9bull},
    {"UnalignedMarker", 42, 520, 0x14d9facf743f1434ull},
    {"HeaderAndPartOfAWord", 0, 0, 0xcbf29ce484222325ull},
    {"HeaderAndFirstWord", 1, 20, 0x4b9e792020083dbdull},
    {"Empty", 0, 0, 0xcbf29ce484222325ull},
};

TEST(KeySegmentsMarkers, CraftedImagesGiveTheirPinnedVisits) {
  for (const brantel::test::KeyStreamCase& c : brantel::test::CraftedKeyStreams()) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> visits;
    int count = 0;
    std::size_t last = 0;
    // An empty image is passed as a null pointer with size 0, not as a pointer from the empty
    // vector.
    brantel::vidora::ForEachKeySegment(c.bytes.empty() ? nullptr : c.bytes.data(), c.bytes.size(),
                                       [&](int band, std::size_t offset) {
                                         // Each reported offset must leave four bytes inside the
                                         // image, so a visit never points at a cut-off word.
                                         ASSERT_LE(offset + 4, c.bytes.size());
                                         ++count;
                                         last = offset;
                                         // Each visit adds five bytes to the hashed sequence: the
                                         // band's low byte, then the offset's low 32 bits, least
                                         // significant first. A change in visit order therefore
                                         // changes the hash.
                                         visits.push_back(static_cast<std::uint8_t>(band));
                                         for (int i = 0; i < 4; ++i)
                                           visits.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
                                       });
    const std::uint64_t hash = brantel::test::Fnv1a(visits.data(), visits.size());
    const Expected* want = brantel::test::FindExpected(kExpected, c.name);
    // A case with no row fails, but prints the row built from its actual results, ready to add to
    // the table.
    if (want == nullptr) {
      ADD_FAILURE() << "no expectation:\n    {\"" << c.name << "\", " << count << ", " << last << ", 0x" << std::hex
                    << hash << "ull},";
      continue;
    }
    EXPECT_EQ(count, want->visits);
    EXPECT_EQ(last, want->lastOffset);
    EXPECT_EQ(hash, want->hash);
  }
}

}  // namespace
