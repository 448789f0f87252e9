// EmptyWaveletBlocks on crafted images: it looks for markers behind the
// header only, refuses an image without exactly 41 of them or whose first
// segment is marked, and blanks the segments between them. Each case's
// answer and output are pinned for no band, every band and every other
// band blanked.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "key_stream_cases.h"
#include "zephane/wavelet_access.h"

namespace {

// One EmptyWaveletBlocks call reduced to three numbers: what it returns, the output length it
// reports, and an FNV-1a hash of that many output bytes. This lets a whole output be pinned by one
// value.
struct Result {
  bool ok;
  int length;
  std::uint64_t hash;
};

// Pinned results for one crafted image, found by the case name from CraftedKeyStreams, under the
// test's three masks: no band blanked, all 42 blanked, and only the even-numbered bands blanked.
struct Expected {
  const char* name;
  Result none, all, even;
};

// A refused case reports length 0, so its hash covers zero bytes; that is why every false row has
// the same length and hash. Several accepted cases share an identical 'all' row (352 bytes, same
// hash): once every band is blanked, the bytes that told them apart no longer reach the output.
constexpr Expected kExpected[] = {
    {"Regular",
     {true, 520, 0x80279f5ecdcdbe0aull},
     {true, 352, 0x35f4c12478a5003cull},
     {true, 436, 0x35bf1d6cb55b26e0ull}},
    {"MarkerInHeader",
     {true, 520, 0x5e8826ed8e9fd8d5ull},
     {true, 352, 0xe81a6ee9a9f10bdbull},
     {true, 436, 0x187b8b20b8f7a567ull}},
    {"MarkerAsLastHeaderWord",
     {true, 520, 0xf8de8d7e5ab1d2d6ull},
     {true, 352, 0x5eee12c3efa18d18ull},
     {true, 436, 0x2d706b3b12428de4ull}},
    {"MarkerRightAfterHeader",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"MarkerRightAfterHeaderAnd41More",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"FortyMarkers",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"FortyTwoMarkers",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"OneSegment",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"LastTypeByteCut",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"EndsWithLastTypeWord",
     {true, 516, 0xe97c73fd4e877e33ull},
     {true, 352, 0x35f4c12478a5003cull},
     {true, 432, 0x918a6c60b1732269ull}},
    {"TrailingPartialWord",
     {true, 522, 0x1e5c4c47e431a6f1ull},
     {true, 352, 0x35f4c12478a5003cull},
     {true, 438, 0x11195bef2aa3b7abull}},
    {"EndsWithMarker",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"MarkersBeforeOtherBytes",
     {true, 560, 0xecb05dd907d987b2ull},
     {true, 352, 0x35f4c12478a5003cull},
     {true, 436, 0x35bf1d6cb55b26e0ull}},
    {"DoubleMarker",
     {true, 524, 0x61cfdc4eb336af06ull},
     {true, 352, 0x35f4c12478a5003cull},
     {true, 440, 0xa020a77f5d8c19acull}},
    {"UnalignedMarker",
     {true, 528, 0x13e58509cf788fe2ull},
     {true, 352, 0x35f4c12478a5003cull},
     {true, 436, 0x35bf1d6cb55b26e0ull}},
    {"HeaderAndPartOfAWord",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"HeaderAndFirstWord",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
    {"Empty",
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull},
     {false, 0, 0xcbf29ce484222325ull}},
};

// The destination is 16 bytes longer than the input and filled with 0xA5, so a write past the
// reported length changes a fill byte. The output may never be longer than the input. r{} starts
// the length at 0. The hash covers only the first r.length bytes.
Result Blank(const std::vector<std::uint8_t>& src, const bool* emptyBands) {
  std::vector<std::uint8_t> dst(src.size() + 16, 0xA5);
  Result r{};
  r.ok = Zephane::EmptyWaveletBlocks(src.data(), static_cast<int>(src.size()), dst.data(), r.length, emptyBands);
  EXPECT_LE(static_cast<std::size_t>(r.length), src.size());
  // Every byte from the reported length to the end of the slack must still hold the fill. p is
  // printed to locate a stray write.
  for (std::size_t p = static_cast<std::size_t>(r.length); p < dst.size(); ++p) EXPECT_EQ(dst[p], 0xA5) << p;
  r.hash = brantel::test::Fnv1a(dst.data(), static_cast<std::size_t>(r.length));
  return r;
}

// Prints a Result exactly as a kExpected entry is written: decimal length, then hex hash with an
// ull suffix. A missing case's output can then be pasted in as its row. std::dec is restored after
// the hash.
std::ostream& operator<<(std::ostream& os, const Result& r) {
  return os << "{" << (r.ok ? "true" : "false") << ", " << std::dec << r.length << ", 0x" << std::hex << r.hash
            << "ull}" << std::dec;
}

// Compares the fields one by one, so a failure names which field differs and which mask produced
// it.
void ExpectResult(const Result& got, const Result& want, const char* mask) {
  EXPECT_EQ(got.ok, want.ok) << mask;
  EXPECT_EQ(got.length, want.length) << mask;
  EXPECT_EQ(got.hash, want.hash) << mask;
}

TEST(EmptyWaveletBlocksMarkers, CraftedImagesGiveTheirPinnedOutput) {
  // none is zero-initialised; all and even are filled by the loop below. Each mask holds one flag
  // for each of the 42 bands.
  bool none[42] = {};
  bool all[42];
  bool even[42];
  for (int b = 0; b < 42; ++b) {
    all[b] = true;
    even[b] = b % 2 == 0;
  }
  // Each case is blanked under all three masks before its row is looked up, so a case without a
  // row still has its results printed.
  for (const brantel::test::KeyStreamCase& c : brantel::test::CraftedKeyStreams()) {
    SCOPED_TRACE(c.name);
    const Result got[3] = {Blank(c.bytes, none), Blank(c.bytes, all), Blank(c.bytes, even)};
    const Expected* want = brantel::test::FindExpected(kExpected, c.name);
    if (want == nullptr) {
      // A missing row fails the test and prints a ready-made kExpected row from the results just
      // computed. The loop then goes on to the next case.
      ADD_FAILURE() << "no expectation:\n    {\"" << c.name << "\", " << got[0] << ", " << got[1] << ", " << got[2]
                    << "},";
      continue;
    }
    ExpectResult(got[0], want->none, "no band");
    ExpectResult(got[1], want->all, "every band");
    ExpectResult(got[2], want->even, "even bands");
  }
}

}  // namespace
