// RemoveWaveletBlocks on crafted images: where it finds the segments (every
// marker from the first word on, at most 41) decides what it copies and
// what it replaces, so each case's output is pinned for both reduced widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "key_stream_cases.h"
#include "quillet/wavelet_utils.h"

namespace {

// One row per crafted case: the output length and FNV-1a hash of the output at reduced widths 176
// and 360.
struct Expected {
  const char* name;
  int length176;
  std::uint64_t hash176;
  int length360;
  std::uint64_t hash360;
};

// Rows are looked up by case name. For Empty, the hash is the 64-bit FNV-1a offset basis, which is
// the hash of zero bytes.
constexpr Expected kExpected[] = {
    {"Regular", 476, 0x34be3dba16081646ull, 508, 0x28e91285ef845806ull},
    {"MarkerInHeader", 456, 0xd931235dee6521cull, 508, 0x9956257b01219181ull},
    {"MarkerAsLastHeaderWord", 464, 0xfa33596170f167fcull, 508, 0x674c5e0a6b220daeull},
    {"MarkerRightAfterHeader", 468, 0xff302f2264ea1d2cull, 500, 0x6df34f38a2fff112ull},
    {"MarkerRightAfterHeaderAnd41More", 468, 0xff302f2264ea1d2cull, 512, 0x7378a6cc140cdbdeull},
    {"FortyMarkers", 468, 0x6c37206e26f07afbull, 496, 0xbd79df70f6f3306aull},
    {"FortyTwoMarkers", 476, 0x34be3dba16081646ull, 520, 0xc0feaad0e473a857ull},
    {"OneSegment", 28, 0xa7b0eaa49a38da49ull, 28, 0xa7b0eaa49a38da49ull},
    {"LastTypeByteCut", 475, 0xfc2212048c48b9c8ull, 503, 0x91bdf8593a842a87ull},
    {"EndsWithLastTypeWord", 476, 0x34be3dba16081646ull, 504, 0x29f7049e6e93667full},
    {"TrailingPartialWord", 476, 0x34be3dba16081646ull, 510, 0x242b53de6909eb2dull},
    {"EndsWithMarker", 472, 0xbdefc1e0530e6f87ull, 500, 0x9335b1acaa83f166ull},
    {"MarkersBeforeOtherBytes", 516, 0x7c4e18153a73dff6ull, 548, 0xb7b932248763784eull},
    {"DoubleMarker", 480, 0x4646de174d26822aull, 512, 0xe795b1b9e2dca7faull},
    {"UnalignedMarker", 484, 0x17d704195894a07eull, 516, 0xf8527ba1162a505eull},
    {"HeaderAndPartOfAWord", 23, 0xfe157f4193bcf1b6ull, 23, 0xfe157f4193bcf1b6ull},
    {"HeaderAndFirstWord", 24, 0x7b78736e0a0de075ull, 24, 0x7b78736e0a0de075ull},
    {"Empty", 0, 0xcbf29ce484222325ull, 0, 0xcbf29ce484222325ull},
};

TEST(RemoveWaveletBlocksMarkers, CraftedImagesGiveTheirPinnedOutput) {
  for (const brantel::test::KeyStreamCase& c : brantel::test::CraftedKeyStreams()) {
    SCOPED_TRACE(c.name);
    int length[2] = {};
    std::uint64_t hash[2] = {};
    const int widths[2] = {176, 360};
    for (int i = 0; i < 2; ++i) {
      // Each width starts from a fresh copy of the case bytes.
      std::vector<unsigned char> src = c.bytes;
      // 16 guard bytes of 0xA5 follow the source size, so any write past the reported length
      // shows.
      std::vector<unsigned char> dst(src.size() + 16, 0xA5);
      // An empty case is passed as a null pointer with size 0.
      RemoveWaveletBlocks(src.empty() ? nullptr : src.data(), static_cast<int>(src.size()), dst.data(), length[i],
                          widths[i]);
      // The output is never longer than the input, and every byte past the reported length must
      // stay 0xA5.
      ASSERT_LE(static_cast<std::size_t>(length[i]), src.size());
      for (std::size_t p = static_cast<std::size_t>(length[i]); p < dst.size(); ++p) ASSERT_EQ(dst[p], 0xA5) << p;
      hash[i] = brantel::test::Fnv1a(dst.data(), static_cast<std::size_t>(length[i]));
    }
    const Expected* want = brantel::test::FindExpected(kExpected, c.name);
    // A case without a table row fails and prints a row ready to paste into kExpected.
    if (want == nullptr) {
      ADD_FAILURE() << "no expectation:\n    {\"" << c.name << "\", " << length[0] << ", 0x" << std::hex << hash[0]
                    << "ull, " << std::dec << length[1] << ", 0x" << std::hex << hash[1] << "ull},";
      continue;
    }
    EXPECT_EQ(length[0], want->length176);
    EXPECT_EQ(hash[0], want->hash176);
    EXPECT_EQ(length[1], want->length360);
    EXPECT_EQ(hash[1], want->hash360);
  }
}

}  // namespace
