// Band item coding: the per-band alphabet choices, scan order across rows,
// round trips of random bands for every alphabet and table with and without
// the after-run code (including runs of 65535 zeros and more), and damaged
// input that must stay inside the band and inside the given length.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "ondrel_core/band_items.h"

namespace brantel::ondrel {
namespace {

// Fills every sample outside the band, so any stray write changes a guard.
constexpr int16_t kGuard = 0x5A5A;

// A band of width × height inside a plane with a wider stride and guard rows
// above and below; everything outside the band holds kGuard.
struct GuardedBand {
  int width, height;
  ptrdiff_t stride;
  std::vector<int16_t> plane;
  // h + 2 rows give one guard row above and one below. The stride adds extra guard columns on the
  // right of each row. For example, GuardedBand(3, 3) has stride 6 and 30 samples.
  GuardedBand(int w, int h, int extra = 3)
      : width(w), height(h), stride(w + extra),
        plane(static_cast<size_t>(stride) * (h + 2), kGuard) {
    clear();
  }
  // The band starts one full row into the plane, after the upper guard row.
  int16_t* band() { return plane.data() + stride; }
  int16_t& at(int x, int y) { return band()[y * stride + x]; }
  void clear() {
    for (int y = 0; y < height; ++y) std::fill_n(band() + y * stride, width, 0);
  }
  bool guardsIntact() const {
    for (size_t i = 0; i < plane.size(); ++i) {
      // The row is counted from the band, so the guard row above is -1 and the one below is
      // height.
      const ptrdiff_t row = static_cast<ptrdiff_t>(i) / stride - 1;
      const ptrdiff_t col = static_cast<ptrdiff_t>(i) % stride;
      const bool inside = row >= 0 && row < height && col < width;
      if (!inside && plane[i] != kGuard) return false;
    }
    return true;
  }
  // Compares band samples only. Guards are checked separately by guardsIntact.
  bool sameBand(GuardedBand& other) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) != other.at(x, y)) return false;
    return true;
  }
};

// Eight bytes per coefficient plus 64. EXPECT rather than ASSERT, because the function returns a
// value.
std::vector<uint8_t> Encode(const BandCoding& coding, GuardedBand& band) {
  std::vector<uint8_t> out(static_cast<size_t>(band.width) * band.height * 8 + 64);
  BitWriter w(out.data(), out.size());
  EXPECT_TRUE(WriteBandItems(w, coding, band.band(), band.width, band.height, band.stride));
  w.flush();
  EXPECT_FALSE(w.overflowed());
  out.resize(w.bytesWritten());
  return out;
}

TEST(BandCodingChoice, AlphabetTableAndTypeOfEveryBand) {
  for (int band = 0; band < kBandCount; ++band) {
    SCOPED_TRACE(band);
    // c is the band's component, 0, 1 or 2, and it picks between tables B and C.
    const int c = band % 3;
    // The coarse bands are 21, 24, 27 and every band from 30 up. Only these use table A.
    const bool coarse = band == 21 || band == 24 || band == 27 || band >= 30;
    const BandCoding key = KeyBandCoding(band);
    EXPECT_EQ(key.alphabet, coarse ? Alphabet::kCoarse : Alphabet::kFine);
    EXPECT_EQ(key.table, coarse ? TableId::kA : (c == 0 ? TableId::kB : TableId::kC));
    EXPECT_FALSE(key.afterRunCode);
    EXPECT_EQ(KeySegmentType(band),
              coarse ? (c == 0 ? 0x82 : 0x81) : (c == 0 ? 0x84 : 0x83));
    const BandCoding delta = DeltaBandCoding(band);
    EXPECT_EQ(delta.alphabet, Alphabet::kFine);
    EXPECT_EQ(delta.table, c == 0 ? TableId::kB : TableId::kC);
    EXPECT_TRUE(delta.afterRunCode);
  }
  // Readers take the table from the band's component, not from the type.
  BandCoding coding{};
  // Band 1 is component 1, so it gets table C even though type 0x84 is what the writer uses for
  // component 0.
  ASSERT_TRUE(CodingFromSegmentType(0x84, 1, &coding));
  EXPECT_EQ(coding.table, TableId::kC);
  // Band 3 is component 0, yet type 0x81 still gives the coarse alphabet and table A.
  ASSERT_TRUE(CodingFromSegmentType(0x81, 3, &coding));
  EXPECT_EQ(coding.alphabet, Alphabet::kCoarse);
  EXPECT_EQ(coding.table, TableId::kA);
  // Types outside 0x81..0x84 are refused.
  for (uint8_t type : {0x00, 0x80, 0x85, 0x8F, 0xFF})
    EXPECT_FALSE(CodingFromSegmentType(type, 0, &coding)) << int{type};
}

TEST(BandItems, RunsContinueAcrossRowsAndTrailingZerosEndWithARun) {
  GuardedBand band(3, 3);
  band.at(2, 0) = 5;
  band.at(1, 2) = -7;  // 2 zeros, 5, 4 zeros (row 1 and row 2's first), -7, 1 zero
  const BandCoding coding = KeyBandCoding(3);  // fine, table B
  const auto stream = Encode(coding, band);
  BitReader r(stream.data(), stream.size());
  const CodeTable& t = GetCodeTable(coding.table);
  // The run of 4 spans the end of row 1 and the start of row 2, so runs do not stop at row edges.
  // The one trailing zero still ends the band as a run.
  const Item expected[] = {{2, 0}, {0, 5}, {4, 0}, {0, -7}, {1, 0}};
  for (const Item& e : expected) {
    Item got{};
    ASSERT_TRUE(DecodeItem(r, coding.alphabet, t, false, got));
    EXPECT_EQ(got.run, e.run);
    if (e.run == 0) {
      EXPECT_EQ(got.value, e.value);
    }
  }
}

struct RoundTripCase {
  const char* name;
  BandCoding coding;
  int maxMagnitude;
};

// The coarse case lists 32767, but RandomValue also yields -32768 for it, so the int16 minimum is
// covered.
const RoundTripCase kRoundTripCases[] = {
    {"coarse A", {Alphabet::kCoarse, TableId::kA, false}, 32767},
    {"fine B", {Alphabet::kFine, TableId::kB, false}, kFineMaxMagnitude},
    {"fine C", {Alphabet::kFine, TableId::kC, false}, kFineMaxMagnitude},
    {"delta B", {Alphabet::kFine, TableId::kB, true}, kFineMaxMagnitude},
    {"delta C", {Alphabet::kFine, TableId::kC, true}, kFineMaxMagnitude},
};

// Sparse random values, biased to the small magnitudes and the extremes.
int RandomValue(std::mt19937& rng, int maxMagnitude) {
  // Half the draws give magnitudes 1..6, a quarter give 1..600, an eighth give anything up to the
  // maximum, and an eighth give the maximum itself.
  const uint32_t kind = rng() % 8;
  int m;
  if (kind < 4) m = 1 + static_cast<int>(rng() % 6);
  else if (kind < 6) m = 1 + static_cast<int>(rng() % 600);
  else if (kind == 6) m = 1 + static_cast<int>(rng() % static_cast<uint32_t>(maxMagnitude));
  else m = maxMagnitude;
  // Only when maxMagnitude is 32767: one draw in 16 returns -32768, with no sign draw.
  if (maxMagnitude == 32767 && rng() % 16 == 0) return -32768;
  return (rng() & 1) ? m : -m;
}

TEST(BandItems, RandomBandsRoundTrip) {
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {3, 5}, {45, 36}, {23, 18}, {180, 144}, {1, 200}};
  for (const RoundTripCase& c : kRoundTripCases) {
    for (const auto& size : sizes) {
      for (int density : {0, 2, 30, 95}) {
        // The seed is derived from size and density, so a failing case can be reproduced from the
        // trace.
        const uint32_t seed = static_cast<uint32_t>(size.width * 131 + size.height * 7 + density);
        SCOPED_TRACE(::testing::Message() << c.name << " " << size.width << "x" << size.height
                                          << " density " << density << " seed " << seed);
        std::mt19937 rng(seed);
        GuardedBand in(size.width, size.height);
        for (int y = 0; y < size.height; ++y)
          for (int x = 0; x < size.width; ++x)
            if (static_cast<int>(rng() % 100) < density)
              in.at(x, y) = static_cast<int16_t>(RandomValue(rng, c.maxMagnitude));
        // Density 0 gives a band of zeros only, which must still round-trip and stop at the band's
        // end.
        const auto stream = Encode(c.coding, in);
        GuardedBand out(size.width, size.height);
        BitReader r(stream.data(), stream.size());
        EXPECT_EQ(ReadBandItems(r, c.coding, out.band(), out.width, out.height, out.stride),
                  Fault::kNone);
        EXPECT_TRUE(out.sameBand(in));
        // The reader must not write outside the band, even in the stride padding.
        EXPECT_TRUE(out.guardsIntact());
      }
    }
  }
}

TEST(BandItems, LongZeroRunsRoundTrip) {
  // Level-0 luma band of a full-width field: 103680 coefficients, enough for
  // runs beyond the 65535 flush.
  const int width = 360, height = 288;
  // 360 × 288 = 103680 coefficients, more than the 65535 of one flush.
  const int total = width * height;
  const struct {
    const char* name;
    std::vector<int> nonzero;  // scan positions of nonzero values
  } layouts[] = {
      {"all zero", {}},
      {"65535 zeros then a value", {65535}},
      {"65534 zeros then a value", {65534}},
      {"65536 zeros then a value", {65536}},
      {"70000 zeros, a value, zeros", {70000}},
      {"value, 65535 zeros, value", {0, 65536}},
      {"last coefficient only", {total - 1}},
  };
  for (const RoundTripCase& c : kRoundTripCases) {
    for (const auto& layout : layouts) {
      SCOPED_TRACE(::testing::Message() << c.name << ": " << layout.name);
      GuardedBand in(width, height);
      int v = 3;
      // Nonzero values are 3, 4 and so on, in scan order. For example, {0, 65536} puts 3 at the
      // first position and 4 after 65535 zeros.
      for (int p : layout.nonzero) in.at(p % width, p / width) = static_cast<int16_t>(v++);
      const auto stream = Encode(c.coding, in);
      GuardedBand out(width, height);
      BitReader r(stream.data(), stream.size());
      EXPECT_EQ(ReadBandItems(r, c.coding, out.band(), width, height, out.stride), Fault::kNone);
      EXPECT_TRUE(out.sameBand(in));
      EXPECT_TRUE(out.guardsIntact());
    }
  }
}

TEST(BandItems, DeltaItemAfterA65535FlushIsTableCoded) {
  // 65536 zeros then +5, then 2 zeros then -1: the flush run, a table-coded
  // run of 1, +5 in the after-run code, the run of 2, -1 in the after-run code.
  GuardedBand band(360, 288);
  // Scan position 65536 is row 182, column 16, because 182 × 360 = 65520.
  band.at(65536 % 360, 65536 / 360) = 5;
  band.at(65539 % 360, 65539 / 360) = -1;
  const BandCoding coding = DeltaBandCoding(0);
  const auto stream = Encode(coding, band);
  BitReader r(stream.data(), stream.size());
  const CodeTable& t = GetCodeTable(TableId::kB);
  Item item{};
  ASSERT_TRUE(DecodeItem(r, Alphabet::kFine, t, false, item));
  EXPECT_EQ(item.run, 65535u);
  ASSERT_TRUE(DecodeItem(r, Alphabet::kFine, t, false, item));
  EXPECT_EQ(item.run, 1u);
  const size_t before = r.bytesUsed() * 8 - static_cast<size_t>(r.bitsInRegister());
  ASSERT_TRUE(DecodeItem(r, Alphabet::kFine, t, true, item));
  EXPECT_EQ(item.value, 5);
  EXPECT_EQ(r.bytesUsed() * 8 - static_cast<size_t>(r.bitsInRegister()) - before, 7u);  // 1111101
  ASSERT_TRUE(DecodeItem(r, Alphabet::kFine, t, false, item));
  EXPECT_EQ(item.run, 2u);
  ASSERT_TRUE(DecodeItem(r, Alphabet::kFine, t, true, item));
  EXPECT_EQ(item.value, -1);
}

TEST(BandItems, ZeroRunOfAWholeBandAndARunPastTheBand) {
  const BandCoding coding = KeyBandCoding(0);
  std::vector<uint8_t> buffer(64);
  BitWriter w(buffer.data(), buffer.size());
  // 103680 zeros are written as a run of 65535 and a run of 38145.
  WriteZeroRun(w, coding, 103680);  // 65535 + 38145
  EncodeValue(w, coding.alphabet, GetCodeTable(coding.table), 9);
  w.flush();
  // Read as a smaller band: the first run ends it, the reader stops there.
  GuardedBand out(100, 10);
  BitReader r(buffer.data(), w.bytesWritten());
  // The 100 × 10 band holds 1000 coefficients, so the first run covers the whole band. No fault,
  // and nothing is written past the band.
  EXPECT_EQ(ReadBandItems(r, coding, out.band(), 100, 10, out.stride), Fault::kNone);
  EXPECT_TRUE(out.guardsIntact());
  // Read as the full band: exactly the two runs, the value stays unread.
  GuardedBand full(360, 288);
  BitReader r2(buffer.data(), w.bytesWritten());
  // The full band takes both runs and no more, which leaves the reader at the value 9.
  EXPECT_EQ(ReadBandItems(r2, coding, full.band(), 360, 288, full.stride), Fault::kNone);
  Item next{};
  ASSERT_TRUE(DecodeItem(r2, coding.alphabet, GetCodeTable(coding.table), false, next));
  EXPECT_EQ(next.value, 9);
}

TEST(BandItems, WriterRejectsValuesBeyondTheFineRange) {
  GuardedBand band(4, 1);
  // 8737 is one more than the largest fine magnitude, 8736, so the fine key coding rejects it.
  band.at(2, 0) = 8737;
  std::vector<uint8_t> out(64);
  BitWriter w(out.data(), out.size());
  EXPECT_FALSE(WriteBandItems(w, KeyBandCoding(3), band.band(), 4, 1, band.stride));
  band.at(2, 0) = -32768;
  EXPECT_FALSE(WriteBandItems(w, DeltaBandCoding(3), band.band(), 4, 1, band.stride));
  // Band 30 is coarse, and the coarse range holds -32768.
  EXPECT_TRUE(WriteBandItems(w, KeyBandCoding(30), band.band(), 4, 1, band.stride));
}

// A random band of 45 × 36 and its stream for the damage tests.
struct DamageFixture : ::testing::TestWithParam<int> {
  // The test parameter indexes kRoundTripCases, giving five codings.
  BandCoding coding = kRoundTripCases[GetParam()].coding;
  GuardedBand in{45, 36};
  std::vector<uint8_t> stream;
  void SetUp() override {
    std::mt19937 rng(11 + GetParam());
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 45; ++x)
        if (rng() % 3 == 0) in.at(x, y) = static_cast<int16_t>(RandomValue(rng, 500));
    stream = Encode(coding, in);
  }
  // Decodes `bytes` (copied to an exactly sized heap block so the address
  // sanitizer catches any overrun); returns the fault.
  Fault Decode(const uint8_t* bytes, size_t length, GuardedBand& out, size_t* used = nullptr) {
    // The block is exactly length bytes, so any read past the given length lands outside the
    // allocation.
    auto copy = std::make_unique<uint8_t[]>(std::max<size_t>(length, 1));
    std::copy(bytes, bytes + length, copy.get());
    BitReader r(copy.get(), length);
    const Fault f = ReadBandItems(r, coding, out.band(), out.width, out.height, out.stride);
    // The returned fault must match the one the reader records.
    EXPECT_EQ(f, r.fault());
    if (used) *used = r.bytesUsed();
    return f;
  }
};

TEST_P(DamageFixture, CutAtEveryByteKeepsWhatWasDecoded) {
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    GuardedBand out(45, 36);
    size_t used = 0;
    const Fault f = Decode(stream.data(), cut, out, &used);
    // A cut must end in kEndOfData. Only a cut within the last three bytes may still decode the
    // whole band.
    ASSERT_TRUE(f == Fault::kEndOfData || (f == Fault::kNone && cut >= stream.size() - 3))
        << "cut " << cut << " fault " << static_cast<int>(f);
    // The reader never reports more bytes used than it was given.
    EXPECT_LE(used, cut);
    EXPECT_TRUE(out.guardsIntact());
    // Every coefficient decoded is right; the rest are still zero.
    int wrong = 0;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 45; ++x)
        wrong += out.at(x, y) != 0 && out.at(x, y) != in.at(x, y);
    EXPECT_EQ(wrong, 0) << "cut " << cut;
  }
}

TEST_P(DamageFixture, StrayMarkersStopTheBandAtTheMarker) {
  const size_t words = stream.size() / 4;
  for (size_t at = 0; at + 1 < words; ++at) {
    std::vector<uint8_t> damaged = stream;
    // The marker replaces one whole aligned word. Cases where the next word is already a marker
    // are skipped, because two such words count as data.
    StoreWordLE(damaged.data() + 4 * at, kMarkerWord);
    if (LoadWordLE(damaged.data() + 4 * (at + 1)) == kMarkerWord) continue;
    GuardedBand out(45, 36);
    size_t used = 0;
    const Fault f = Decode(damaged.data(), damaged.size(), out, &used);
    // Only a band that ends inside the words before the marker escapes it.
    if (f == Fault::kNone) continue;
    EXPECT_EQ(f, Fault::kMarkerInData) << "marker at word " << at;
    // The reader must stop exactly at the start of the marker word.
    EXPECT_EQ(used, 4 * at);
    EXPECT_TRUE(out.guardsIntact());
  }
}

TEST_P(DamageFixture, RandomBytesStayInsideTheBand) {
  std::mt19937 rng(99 + GetParam());
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> junk(1 + rng() % 200);
    // One byte in four is 0xFF, so marker-like words turn up often.
    for (auto& b : junk) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0xFF : rng());
    GuardedBand out(45, 36);
    size_t used = 0;
    Decode(junk.data(), junk.size(), out, &used);
    EXPECT_LE(used, junk.size());
    ASSERT_TRUE(out.guardsIntact()) << "trial " << trial;
  }
}

std::string CodingName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"CoarseA", "FineB", "FineC", "DeltaB", "DeltaC"};
  return kNames[info.param];
}

// The range 0..4 matches the five names and the five round-trip cases.
INSTANTIATE_TEST_SUITE_P(AllCodings, DamageFixture, ::testing::Range(0, 5), CodingName);


// ---- the fast reader against the item-by-item reference --------------------

using BandReader = Fault (*)(BitReader&, const BandCoding&, int16_t*, int, int, ptrdiff_t);

// Everything a band read leaves behind: the fault, every sample of the
// guarded plane, and the reader's position, register and next bits.
struct ReadOutcome {
  std::vector<Fault> faults;
  std::vector<int16_t> plane;
  std::vector<size_t> bitsUsed;
  std::vector<uint32_t> nextBits;
  // A defaulted comparison compares all four vectors member by member.
  bool operator==(const ReadOutcome&) const = default;
};

// Reads `bands` bands of width × height one after another from the stream
// (copied to an exactly sized block), after `skipBits` leading bits, with
// each band in its own guarded plane.
ReadOutcome ReadWith(BandReader read, const BandCoding& coding, const std::vector<uint8_t>& stream, int skipBits,
                     int bands, int width, int height) {
  auto copy = std::make_unique<uint8_t[]>(std::max<size_t>(stream.size(), 1));
  std::copy(stream.begin(), stream.end(), copy.get());
  BitReader r(copy.get(), stream.size());
  // Leading bits are skipped at most 16 per call. For example, 37 becomes 16 + 16 + 5.
  for (int left = skipBits; left > 0; left -= 16) r.skipBits(std::min(left, 16));
  ReadOutcome out;
  for (int i = 0; i < bands; ++i) {
    GuardedBand band(width, height);
    out.faults.push_back(read(r, coding, band.band(), width, height, band.stride));
    out.plane.insert(out.plane.end(), band.plane.begin(), band.plane.end());
    // The reader's bit position after each band, so both readers must stop at the same bit.
    out.bitsUsed.push_back(r.bytesUsed() * 8 - static_cast<size_t>(r.bitsInRegister()));
    out.nextBits.push_back(r.peek32());
    // Clearing the fault lets the second band be read after a failed first, the same way for both
    // readers.
    r.clearFault();
  }
  return out;
}

enum class Damage { kNone, kCut, kBitFlips, kMarker, kDoubledOnes, kJunk };

struct DamageCase {
  const char* name;
  Damage damage;
};

void Apply(Damage damage, std::mt19937& rng, std::vector<uint8_t>& s) {
  const size_t words = s.size() / 4;
  switch (damage) {
    case Damage::kNone:
      break;
    case Damage::kCut:
      // Truncates to any length from 0 to the full size.
      s.resize(rng() % (s.size() + 1));
      break;
    case Damage::kBitFlips:
      for (int i = 0; i < 3 && !s.empty(); ++i) s[rng() % s.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
      break;
    case Damage::kMarker:
      if (words >= 2) {
        // at < words - 1, so a following word always exists. That word is zeroed if it is already
        // a marker, so the damage stays a single marker.
        const size_t at = rng() % (words - 1);
        StoreWordLE(s.data() + 4 * at, kMarkerWord);
        if (LoadWordLE(s.data() + 4 * (at + 1)) == kMarkerWord) StoreWordLE(s.data() + 4 * (at + 1), 0);
      }
      break;
    case Damage::kDoubledOnes:
      // Two all-ones words are data, not a marker (unless a third follows).
      if (words >= 3) {
        const size_t at = rng() % (words - 2);
        StoreWordLE(s.data() + 4 * at, kMarkerWord);
        StoreWordLE(s.data() + 4 * (at + 1), kMarkerWord);
      }
      break;
    case Damage::kJunk:
      for (auto& b : s) b = static_cast<uint8_t>(rng() % 3 == 0 ? 0xFF : rng());
      break;
  }
}

// 5 codings × 7 shapes × 6 damages × 6 trials. Fault, position, next 32 bits and every plane
// sample must match the reference in each case.
TEST(BandItemsFastReader, MatchesTheItemByItemReference) {
  const DamageCase damages[] = {{"clean", Damage::kNone},         {"cut", Damage::kCut},
                                {"bit flips", Damage::kBitFlips}, {"marker", Damage::kMarker},
                                {"doubled ones", Damage::kDoubledOnes}, {"junk", Damage::kJunk}};
  const struct {
    int width, height, density;
  } shapes[] = {{1, 1, 100}, {1, 90, 40}, {90, 1, 40}, {7, 5, 60}, {45, 36, 30}, {180, 20, 80}, {64, 64, 3}};
  for (int codingIndex = 0; codingIndex < 5; ++codingIndex) {
    const RoundTripCase& c = kRoundTripCases[codingIndex];
    for (const auto& shape : shapes) {
      for (const DamageCase& d : damages) {
        for (int trial = 0; trial < 6; ++trial) {
          const uint32_t seed = static_cast<uint32_t>(codingIndex * 100003 + shape.width * 1009 + shape.height * 31 +
                                                      static_cast<int>(d.damage) * 7 + trial);
          SCOPED_TRACE(::testing::Message() << c.name << " " << shape.width << "x" << shape.height << " " << d.name
                                            << " seed " << seed);
          std::mt19937 rng(seed);
          // Two bands back to back after a few leading bits, as a delta
          // stream's bands follow each other and a key segment's header.
          const int skipBits = static_cast<int>(rng() % 40);
          std::vector<uint8_t> stream(static_cast<size_t>(shape.width) * shape.height * 16 + 64);
          BitWriter w(stream.data(), stream.size());
          for (int i = 0; i < skipBits; ++i) w.putBits(1, rng() & 1);
          for (int band = 0; band < 2; ++band) {
            GuardedBand in(shape.width, shape.height);
            // Half the bands use magnitudes up to 12, the other half the coding's full range.
            const int magnitude = (rng() & 1) ? 12 : c.maxMagnitude;
            for (int y = 0; y < shape.height; ++y)
              for (int x = 0; x < shape.width; ++x)
                if (static_cast<int>(rng() % 100) < shape.density)
                  in.at(x, y) = static_cast<int16_t>(RandomValue(rng, magnitude));
            ASSERT_TRUE(WriteBandItems(w, c.coding, in.band(), in.width, in.height, in.stride));
          }
          w.flush();
          stream.resize(w.bytesWritten());
          Apply(d.damage, rng, stream);
          const ReadOutcome fast = ReadWith(ReadBandItems, c.coding, stream, skipBits, 2, shape.width, shape.height);
          const ReadOutcome reference =
              ReadWith(ReadBandItemsByItem, c.coding, stream, skipBits, 2, shape.width, shape.height);
          ASSERT_EQ(fast.faults, reference.faults);
          ASSERT_EQ(fast.bitsUsed, reference.bitsUsed);
          ASSERT_EQ(fast.nextBits, reference.nextBits);
          ASSERT_TRUE(fast.plane == reference.plane);
        }
      }
    }
  }
}

TEST(BandItemsFastReader, LongRunsAndFlushesMatchTheReference) {
  // Runs of every escape length, flushes of 65535 and runs crossing many
  // rows, in the full-width level-0 band.
  const int width = 360, height = 288;
  for (int codingIndex = 0; codingIndex < 5; ++codingIndex) {
    const RoundTripCase& c = kRoundTripCases[codingIndex];
    SCOPED_TRACE(c.name);
    std::mt19937 rng(77 + codingIndex);
    GuardedBand in(width, height);
    int p = 0;
    // Gaps are set at code boundaries seen above. For example, 60 opens fine symbol 250, 18490
    // opens symbol 239, and 65535 is the flush length.
    for (const int gap : {0, 1, 59, 60, 61, 1023, 1024, 1025, 2105, 2106, 18489, 18490, 65534, 65535, 65536}) {
      p += gap;
      // Gaps that would reach past the 103680 coefficients are dropped, along with all later ones.
      if (p >= width * height) break;
      in.at(p % width, p / width) = static_cast<int16_t>(RandomValue(rng, c.maxMagnitude));
      ++p;
    }
    std::vector<uint8_t> stream(static_cast<size_t>(width) * height * 8);
    BitWriter w(stream.data(), stream.size());
    ASSERT_TRUE(WriteBandItems(w, c.coding, in.band(), width, height, in.stride));
    w.flush();
    stream.resize(w.bytesWritten());
    const ReadOutcome fast = ReadWith(ReadBandItems, c.coding, stream, 0, 1, width, height);
    EXPECT_TRUE(fast == ReadWith(ReadBandItemsByItem, c.coding, stream, 0, 1, width, height));
    EXPECT_EQ(fast.faults[0], Fault::kNone);
  }
}

TEST(BandItemsFastReader, InvalidSymbolFaultsAfterItsCodeAsTheReferenceDoes) {
  // Fine symbol 253 (tables B and C) in the middle of a long stream of
  // values, so the fast loop meets it with words still ahead.
  for (const TableId id : {TableId::kB, TableId::kC}) {
    const BandCoding coding{Alphabet::kFine, id, false};
    const CodeTable& t = GetCodeTable(id);
    std::vector<uint8_t> stream(4096);
    BitWriter w(stream.data(), stream.size());
    // 300 values cycling through 1..5, so the fast reader is well into its loop before it meets
    // the invalid code.
    for (int i = 0; i < 300; ++i) EncodeValue(w, Alphabet::kFine, t, 1 + i % 5);
    EncodeSymbol(w, t, 253);
    for (int i = 0; i < 300; ++i) EncodeValue(w, Alphabet::kFine, t, -1);
    w.flush();
    stream.resize(w.bytesWritten());
    // The 100 × 10 band holds 1000 coefficients, more than the 601 items written, so the band
    // cannot end before symbol 253.
    const ReadOutcome fast = ReadWith(ReadBandItems, coding, stream, 0, 1, 100, 10);
    EXPECT_EQ(fast.faults[0], Fault::kInvalidSymbol);
    EXPECT_TRUE(fast == ReadWith(ReadBandItemsByItem, coding, stream, 0, 1, 100, 10));
  }
}

}  // namespace
}  // namespace brantel::ondrel
