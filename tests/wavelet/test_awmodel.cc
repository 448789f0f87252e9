// Code tables and item coding: canonical codes, exact bit patterns of the
// escapes and the after-run code, and round trips over the whole value and
// run ranges of both alphabets.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ondrel_core/awmodel.h"
#include "ondrel_core/code_tables.h"
#include "item_lookup.h"

namespace brantel::ondrel {
namespace {

// The bits a writer callback produces, as a string of '0' and '1'.
std::string BitsOf(const std::function<void(BitWriter&)>& write) {
  // Bits are packed most significant first into 32-bit words stored little-endian. Bit 0 of the
  // string is therefore bit 31 of the first word, the top bit of byte 3.
  std::vector<uint8_t> buffer(1 << 16);
  BitWriter w(buffer.data(), buffer.size());
  write(w);
  // Counted before flush, so the padding flush adds is left out of the string.
  const size_t bits = w.wordsWritten() * 32 + static_cast<size_t>(w.pendingBits());
  w.flush();
  std::string s;
  for (size_t i = 0; i < bits; ++i) {
    const uint32_t word = LoadWordLE(buffer.data() + 4 * (i / 32));
    s += (word >> (31 - i % 32) & 1) ? '1' : '0';
  }
  return s;
}

// A stream made from a string of bits, padded with 1 bits.
std::vector<uint8_t> StreamOf(const std::string& bits) {
  // Room for the bits plus a word of padding. One putBits call per character writes the code one
  // bit at a time.
  std::vector<uint8_t> buffer(bits.size() / 8 + 8);
  BitWriter w(buffer.data(), buffer.size());
  for (char c : bits) w.putBits(1, c == '1');
  w.flush();
  // Trimmed to the written length, so a reader sees exactly the stream and nothing after it.
  buffer.resize(w.bytesWritten());
  return buffer;
}

// The bit string that table id gives symbol.
std::string CodeOf(TableId id, int symbol) {
  const CodeTable& t = GetCodeTable(id);
  return BitsOf([&](BitWriter& w) { EncodeSymbol(w, t, symbol); });
}

TEST(CodeTables, CanonicalCodesOfTableA) {
  // Hand-assigned from BITS/VALS: lengths 2, 3, 3, 4, 4, then five bits.
  struct Case {
    int symbol;
    const char* code;
  };
  const Case cases[] = {{127, "00"},    {129, "010"},   {252, "011"},
                        {126, "1000"},  {130, "1001"},  {2, "10100"},
                        {253, "11001"}, {122, "110100"}, {255, "111001"},
                        {4, "1111111101110111"},  // one of the 177 codes of 16 bits
                        {251, "1111111111111110"}};  // the last code
  // The codes are canonical: each code of a length follows the previous one, and a longer code
  // continues from the last shorter one shifted left. For example, 00 is followed by (00 + 1) << 1
  // = 010, then 011, then (011 + 1) << 1 = 1000.
  for (const Case& c : cases) EXPECT_EQ(CodeOf(TableId::kA, c.symbol), c.code) << c.symbol;
}

TEST(CodeTables, EverySymbolDecodesFromItsCodeThroughLookupOrSearch) {
  const struct {
    TableId id;
    int symbols;
  } tables[] = {{TableId::kA, 256}, {TableId::kB, 138}, {TableId::kC, 138}};
  for (const auto& tc : tables) {
    const CodeTable& t = GetCodeTable(tc.id);
    int present = 0;
    int longCodes = 0;
    for (int s = 0; s < 256; ++s) {
      // A length of 0 means the symbol has no code in this table.
      if (t.length[s] == 0) continue;
      ++present;
      // Codes longer than kLookupBits take the second decoding path. Requiring at least one per
      // table means both paths are exercised.
      longCodes += t.length[s] > kLookupBits;
      // The code followed by zeros, then by ones, so neither neighbour helps.
      for (const char* tail : {"0000000000000000", "1111111111111111"}) {
        const auto stream = StreamOf(CodeOf(tc.id, s) + tail);
        BitReader r(stream.data(), stream.size());
        EXPECT_EQ(DecodeSymbol(r, t), s) << "table " << static_cast<int>(tc.id);
        // The next 16 bits must still be the whole tail, which shows the decoder consumed exactly
        // the code's length.
        EXPECT_EQ(r.getBits(16), tail[0] == '0' ? 0u : 0xFFFFu);
      }
    }
    // Counts of coded symbols: all 256 in table A, 138 in tables B and C.
    EXPECT_EQ(present, tc.symbols);
    EXPECT_GT(longCodes, 0);
  }
  // The fine tables never give a code to value 0 (symbol 32).
  EXPECT_EQ(GetCodeTable(TableId::kB).length[32], 0);
  EXPECT_EQ(GetCodeTable(TableId::kC).length[32], 0);
}

TEST(AwModel, ExactCodesOfTheEdgeCases) {
  // Worked coarse runs: symbol 2 with 4 extra bits covers 5..20, and symbol 3 with 8 bits starts
  // at 21. That places symbol 4's 12-bit field at 277..4372, so 4373 splits into a full chunk and
  // a run of 1 coded by symbol 252.
  const CodeTable& a = GetCodeTable(TableId::kA);
  const CodeTable& b = GetCodeTable(TableId::kB);
  struct Case {
    const char* name;
    std::function<void(BitWriter&)> write;
    std::string bits;
  };
  const Case cases[] = {
      {"coarse run 4373: symbol 4 with e = 4095, then symbol 252",
       [&](BitWriter& w) { EncodeRun(w, Alphabet::kCoarse, a, 4373); },
       CodeOf(TableId::kA, 4) + "111111111111" + CodeOf(TableId::kA, 252)},
      {"coarse run 4372 is one chunk",
       [&](BitWriter& w) { EncodeRun(w, Alphabet::kCoarse, a, 4372); },
       CodeOf(TableId::kA, 4) + "111111111111"},
      {"coarse run 20: symbol 2, e = 15",
       [&](BitWriter& w) { EncodeRun(w, Alphabet::kCoarse, a, 20); }, CodeOf(TableId::kA, 2) + "1111"},
      {"coarse run 21: symbol 3, e = 0",
       [&](BitWriter& w) { EncodeRun(w, Alphabet::kCoarse, a, 21); },
       CodeOf(TableId::kA, 3) + "00000000"},
      {"coarse value -124: class 0, e = 255",
       [&](BitWriter& w) { EncodeValue(w, Alphabet::kCoarse, a, -124); },
       CodeOf(TableId::kA, 0) + "11111111"},
      {"coarse value -2299: class 1, e = 2048",
       [&](BitWriter& w) { EncodeValue(w, Alphabet::kCoarse, a, -2299); },
       CodeOf(TableId::kA, 1) + "100000000000"},
      {"coarse value 35067: class 128, e = 32767",
       [&](BitWriter& w) { EncodeValue(w, Alphabet::kCoarse, a, 35067); },
       CodeOf(TableId::kA, 128) + "0111111111111111"},
      {"fine value -544: symbol 255, field 0x200",
       [&](BitWriter& w) { EncodeValue(w, Alphabet::kFine, b, -544); },
       "1111111111111110" "1000000000"},
      {"fine value 545: symbol 254, field 0",
       [&](BitWriter& w) { EncodeValue(w, Alphabet::kFine, b, 545); },
       "1111111111111101" "00000000000000"},
      {"fine run 60: symbol 250, e = 0",
       [&](BitWriter& w) { EncodeRun(w, Alphabet::kFine, b, 60); }, CodeOf(TableId::kB, 250) + "0"},
      {"fine run 65535: symbol 239, e = 47045",
       [&](BitWriter& w) { EncodeRun(w, Alphabet::kFine, b, 65535); },
       CodeOf(TableId::kB, 239) + "1011011111000101"},
      {"delta: run 3, +1, +1",
       [&](BitWriter& w) {
         // Run 3 is 11000 in table B. The after-run code then writes +1 as the single bit 0, and
         // the next +1 goes back to the table as 01.
         EncodeRun(w, Alphabet::kFine, b, 3);
         EncodeValueAfterRun(w, 1);
         EncodeValue(w, Alphabet::kFine, b, 1);
       },
       "11000" "0" "01"},
  };
  // Exact bit strings catch errors in field width and bit order, not just in round trips.
  for (const Case& c : cases) EXPECT_EQ(BitsOf(c.write), c.bits) << c.name;
}

// Worked codes: ±2 to ±6 are ones, a 0 and then a sign bit. Seven ones open a 6-bit field, and the
// field values 000000 and 111111 open a further 10-bit and 14-bit field. For example, 33 and -544
// share the 000000 escape.
TEST(AwModel, AfterRunCodes) {
  struct Case {
    int value;
    const char* bits;
  };
  const Case cases[] = {
      {1, "0"},          {-1, "10"},         {-2, "1100"},       {2, "1101"},
      {-3, "11100"},     {3, "11101"},       {-4, "111100"},     {4, "111101"},
      {-5, "1111100"},   {5, "1111101"},     {-6, "11111100"},   {6, "11111101"},
      {-32, "1111111" "000110"},  {-7, "1111111" "011111"},  {7, "1111111" "100001"},
      {32, "1111111" "111010"},   {33, "1111111" "000000" "0000000000"},
      {-544, "1111111" "000000" "1000000000"},
      {545, "1111111" "111111" "00000000000000"},
      {-8736, "1111111" "111111" "10000000000000"},
  };
  for (const Case& c : cases) {
    // Each code is checked both ways. The writer must produce it, and DecodeItem in after-run mode
    // must read it back as a value with no run.
    EXPECT_EQ(BitsOf([&](BitWriter& w) { EncodeValueAfterRun(w, c.value); }), c.bits) << c.value;
    const auto stream = StreamOf(c.bits);
    BitReader r(stream.data(), stream.size());
    Item item{};
    ASSERT_TRUE(DecodeItem(r, Alphabet::kFine, GetCodeTable(TableId::kC), true, item)) << c.value;
    EXPECT_EQ(item.run, 0u);
    EXPECT_EQ(item.value, c.value);
  }
}

TEST(AwModel, InvalidSymbolsAreFault5) {
  std::vector<std::string> patterns;
  for (int a : {1, 2, 3, 4, 5, 32, 59, 60, 61, 62}) {
    std::string bits = "1111111";
    // Writes a as 6 bits, most significant first. For example, a = 5 gives 000101 after the seven
    // ones.
    for (int i = 5; i >= 0; --i) bits += (a >> i & 1) ? '1' : '0';
    patterns.push_back(bits + "000000");
  }
  for (const std::string& bits : patterns) {
    const auto stream = StreamOf(bits);
    BitReader r(stream.data(), stream.size());
    Item item{};
    EXPECT_FALSE(DecodeItem(r, Alphabet::kFine, GetCodeTable(TableId::kB), true, item)) << bits;
    EXPECT_EQ(r.fault(), Fault::kInvalidSymbol) << bits;
  }
  // Outside after-run mode, symbol 253 of the fine tables B and C must fail.
  for (TableId id : {TableId::kB, TableId::kC}) {
    const auto stream = StreamOf(CodeOf(id, 253) + "0000000000000000");
    BitReader r(stream.data(), stream.size());
    Item item{};
    EXPECT_FALSE(DecodeItem(r, Alphabet::kFine, GetCodeTable(id), false, item));
    EXPECT_EQ(r.fault(), Fault::kInvalidSymbol);
  }
}

// Each encoder must return false and write nothing. The limits follow from the codes above: coarse
// values stop at 35067, fine magnitudes at 8736 and fine runs at 65535, and zero is never a value
// or a run.
TEST(AwModel, RejectsWhatTheFormatCannotHold) {
  const CodeTable& a = GetCodeTable(TableId::kA);
  const CodeTable& b = GetCodeTable(TableId::kB);
  struct Case {
    const char* name;
    std::function<bool(BitWriter&)> write;
  };
  const Case cases[] = {
      {"coarse 35068", [&](BitWriter& w) { return EncodeValue(w, Alphabet::kCoarse, a, 35068); }},
      {"coarse 0", [&](BitWriter& w) { return EncodeValue(w, Alphabet::kCoarse, a, 0); }},
      {"fine -8737", [&](BitWriter& w) { return EncodeValue(w, Alphabet::kFine, b, -8737); }},
      {"after run 8737", [&](BitWriter& w) { return EncodeValueAfterRun(w, 8737); }},
      {"after run 0", [&](BitWriter& w) { return EncodeValueAfterRun(w, 0); }},
      {"fine run 65536", [&](BitWriter& w) { return EncodeRun(w, Alphabet::kFine, b, 65536); }},
      {"run 0", [&](BitWriter& w) { return EncodeRun(w, Alphabet::kCoarse, a, 0); }},
  };
  for (const Case& c : cases) {
    bool result = true;
    // An empty string shows that no partial code was written before the rejection.
    EXPECT_EQ(BitsOf([&](BitWriter& w) { result = c.write(w); }), "") << c.name;
    EXPECT_FALSE(result) << c.name;
  }
}

// Writes every item of `items` (value when run == 0) and reads them back.
void ExpectRoundTrip(Alphabet alphabet, TableId id, bool afterRun, const std::vector<Item>& items) {
  const CodeTable& t = GetCodeTable(id);
  // Eight bytes per item plus 64 is enough for the longest item codes. The overflow flag is
  // checked after flush anyway.
  std::vector<uint8_t> buffer(items.size() * 8 + 64);
  BitWriter w(buffer.data(), buffer.size());
  // Only a value directly after a run uses the after-run code, and only when afterRun is set. The
  // decode loop tracks this the same way.
  bool previousWasRun = false;
  for (const Item& item : items) {
    if (item.run != 0) {
      ASSERT_TRUE(EncodeRun(w, alphabet, t, item.run));
    } else if (afterRun && previousWasRun) {
      ASSERT_TRUE(EncodeValueAfterRun(w, item.value));
    } else {
      ASSERT_TRUE(EncodeValue(w, alphabet, t, item.value));
    }
    previousWasRun = item.run != 0;
  }
  w.flush();
  ASSERT_FALSE(w.overflowed());
  // The reader is limited to the bytes written, so reading past the end would fail instead of
  // reading stale buffer.
  BitReader r(buffer.data(), w.bytesWritten());
  previousWasRun = false;
  for (size_t i = 0; i < items.size(); ++i) {
    Item got{};
    ASSERT_TRUE(DecodeItem(r, alphabet, t, afterRun && previousWasRun, got))
        << "item " << i << " fault " << static_cast<int>(r.fault());
    const uint32_t want = items[i].run;
    if (alphabet == Alphabet::kCoarse && want > kCoarseMaxRun) {
      // Long coarse runs come back as chunks of 4372 and the remainder.
      uint32_t total = got.run;
      while (total < want) {
        ASSERT_EQ(got.run, kCoarseMaxRun);
        // Continuation chunks are decoded outside after-run mode, like any item that follows a run
        // chunk.
        ASSERT_TRUE(DecodeItem(r, alphabet, t, false, got));
        total += got.run;
      }
      ASSERT_EQ(total, want);
    } else {
      ASSERT_EQ(got.run, want) << "item " << i;
      if (want == 0) {
        ASSERT_EQ(got.value, items[i].value) << "item " << i;
      }
    }
    previousWasRun = items[i].run != 0;
  }
}

TEST(AwModel, EveryValueAndRunRoundTrips) {
  std::vector<Item> coarse, fine, afterRun;
  for (int v = -kCoarseMaxMagnitude; v <= kCoarseMaxMagnitude; ++v)
    if (v != 0) coarse.push_back({0, v});
  // Runs go up to 3 × kCoarseMaxRun + 7, so the longest comes back as three full chunks plus 7.
  for (uint32_t run = 1; run <= 3 * kCoarseMaxRun + 7; ++run) coarse.push_back({run, 0});
  coarse.push_back({kRunFlushLength, 0});
  for (int v = -kFineMaxMagnitude; v <= kFineMaxMagnitude; ++v)
    if (v != 0) fine.push_back({0, v});
  for (uint32_t run = 1; run <= kRunFlushLength; ++run) fine.push_back({run, 0});
  // Every value after a run, in the after-run code.
  for (int v = -kFineMaxMagnitude; v <= kFineMaxMagnitude; ++v) {
    if (v == 0) continue;
    // Each value follows a run of 1..70 chosen from its own offset. For example,
    // -kFineMaxMagnitude follows a run of 1.
    afterRun.push_back({1 + static_cast<uint32_t>(v + kFineMaxMagnitude) % 70, 0});
    afterRun.push_back({0, v});
  }
  for (TableId id : {TableId::kA}) ExpectRoundTrip(Alphabet::kCoarse, id, false, coarse);
  for (TableId id : {TableId::kB, TableId::kC}) {
    ExpectRoundTrip(Alphabet::kFine, id, false, fine);
    ExpectRoundTrip(Alphabet::kFine, id, true, afterRun);
  }
}

TEST(AwModel, ReaderAcceptsTheLongestFineRun) {
  // Symbol 239 with e = 65535 is 84025 zeros; the writer never makes it, but
  // outside encoders may.
  const auto stream = StreamOf(CodeOf(TableId::kB, 239) + "1111111111111111");
  BitReader r(stream.data(), stream.size());
  Item item{};
  ASSERT_TRUE(DecodeItem(r, Alphabet::kFine, GetCodeTable(TableId::kB), false, item));
  // Symbol 239's base is 18490, since the fine run 65535 codes as e = 47045. With e = 65535 the
  // run is 18490 + 65535 = 84025.
  EXPECT_EQ(item.run, 84025u);
}

TEST(AwModel, ExtraBitsCutByTheEndAreFault4) {
  // Value 123 and a class escape fill one word; the escape's 16 bits are missing.
  const auto stream = StreamOf(CodeOf(TableId::kA, 251) + CodeOf(TableId::kA, 128));
  // Exactly one 32-bit word, so the escape's extra bits lie wholly past the end of the stream.
  ASSERT_EQ(stream.size(), 4u);
  BitReader r(stream.data(), stream.size());
  Item item{};
  ASSERT_TRUE(DecodeItem(r, Alphabet::kCoarse, GetCodeTable(TableId::kA), false, item));
  EXPECT_EQ(item.value, 123);
  EXPECT_FALSE(DecodeItem(r, Alphabet::kCoarse, GetCodeTable(TableId::kA), false, item));
  EXPECT_EQ(r.fault(), Fault::kEndOfData);
}

TEST(CodeTables, EverySixteenBitPatternReadsAsTheLargestCodeNotAboveIt) {
  // Long codes come from a second lookup; all-ones (no code) reads as the
  // last code, as a search of the code list finds it.
  for (TableId id : {TableId::kA, TableId::kB, TableId::kC}) {
    const CodeTable& t = GetCodeTable(id);
    // best only ever moves forward as key grows. This relies on listCode being in ascending order.
    int best = 0;
    for (uint32_t key = 0; key < 0x10000; ++key) {
      while (best + 1 < t.listCount && t.listCode[best + 1] <= key) ++best;
      // The pattern goes in the upper 16 bits and filler in the low half. The filler must not
      // change the symbol or length read.
      const SymbolCode sc = PeekSymbol(key << 16 | 0x5A5A, t);
      ASSERT_EQ(sc.symbol, t.listSymbol[best]) << "table " << static_cast<int>(id) << " pattern " << key;
      ASSERT_EQ(sc.length, t.listLength[best]) << "table " << static_cast<int>(id) << " pattern " << key;
    }
  }
}

TEST(ItemLookup, EveryEntryAgreesWithReadingItsBitsItemByItem) {
  // Each entry against the reader on its index bits followed by random bits:
  // the first item exactly; the second when the entry has one, and when it
  // has none, the second item must not fit. An empty entry only for a first
  // item that does not fit.
  const struct {
    ItemLookupId id;
    Alphabet alphabet;
    TableId table;
    bool firstAfterRun;  // the first item in the after-run code
    bool delta;          // the item after a run in the after-run code
  } tables[] = {
      {ItemLookupId::kCoarseA, Alphabet::kCoarse, TableId::kA, false, false},
      {ItemLookupId::kFineB, Alphabet::kFine, TableId::kB, false, false},
      {ItemLookupId::kFineC, Alphabet::kFine, TableId::kC, false, false},
      {ItemLookupId::kDeltaB, Alphabet::kFine, TableId::kB, false, true},
      {ItemLookupId::kDeltaC, Alphabet::kFine, TableId::kC, false, true},
      {ItemLookupId::kAfterRunB, Alphabet::kFine, TableId::kB, true, true},
      {ItemLookupId::kAfterRunC, Alphabet::kFine, TableId::kC, true, true},
  };
  std::mt19937 rng(8);
  for (const auto& tc : tables) {
    const uint64_t* lookup = ItemLookup(tc.id);
    const CodeTable& t = GetCodeTable(tc.table);
    // Every index is tested, not a sample.
    for (uint32_t index = 0; index < (1u << kItemLookupBits); ++index) {
      SCOPED_TRACE(::testing::Message() << "table " << static_cast<int>(tc.id) << " index " << index);
      std::vector<uint8_t> stream(16);
      BitWriter w(stream.data(), stream.size());
      // Index bits come first, then random bits. Items longer than the index are decoded over
      // random data, which the entry must not have relied on.
      w.putBits(kItemLookupBits, index);
      w.putBits(32 - kItemLookupBits, rng());
      w.putBits(32, rng());
      w.flush();
      BitReader r(stream.data(), stream.size());
      // Bits consumed so far: bytes loaded times 8, minus the bits still held in the register.
      const auto position = [&r] { return static_cast<int>(r.bytesUsed() * 8) - r.bitsInRegister(); };
      const uint64_t e = lookup[index];
      Item first{};
      const bool firstOk = DecodeItem(r, tc.alphabet, t, tc.firstAfterRun, first);
      const int firstLength = position();
      // An item fits an entry when it decodes, its bits stay within the room left, and the total
      // advance stays within kItemLookupMaxAdvance.
      const auto fits = [](bool ok, const Item& item, int bits, int room) {
        return ok && bits <= room && item.run <= kItemLookupMaxAdvance;
      };
      if (LookupLength(e) == 0) {
        EXPECT_FALSE(fits(firstOk, first, firstLength, kItemLookupBits));
        continue;
      }
      ASSERT_TRUE(firstOk);
      EXPECT_EQ(LookupFirstLength(e), firstLength);
      EXPECT_EQ(LookupFirstValue(e), first.run != 0 ? 0 : static_cast<int16_t>(first.value));
      // The advance counts coefficients: a run's length, or 1 for a single value.
      EXPECT_EQ(LookupFirstAdvance(e), first.run != 0 ? first.run : 1u);
      Item second{};
      // The second item uses the after-run code only for the delta and after-run tables, and only
      // when the first item was a run.
      const bool secondOk = DecodeItem(r, tc.alphabet, t, tc.delta && first.run != 0, second);
      const int secondLength = position() - firstLength;
      const uint32_t both = LookupFirstAdvance(e) + (second.run != 0 ? second.run : 1u);
      // When the entry holds only the first item, the second must not fit. The second value is 0,
      // and both advances equal the first's.
      if (LookupLength(e) == firstLength) {
        EXPECT_FALSE(fits(secondOk, second, secondLength, kItemLookupBits - firstLength) &&
                     both <= kItemLookupMaxAdvance);
        EXPECT_EQ(LookupSecondValue(e), 0);
        EXPECT_EQ(LookupBothAdvance(e), LookupFirstAdvance(e));
        EXPECT_EQ(LookupEndsWithRun(e), first.run != 0);
        continue;
      }
      ASSERT_TRUE(secondOk);
      EXPECT_EQ(LookupLength(e), firstLength + secondLength);
      EXPECT_EQ(LookupSecondValue(e), second.run != 0 ? 0 : static_cast<int16_t>(second.value));
      EXPECT_EQ(LookupBothAdvance(e), both);
      EXPECT_EQ(LookupEndsWithRun(e), second.run != 0);
    }
  }
}

}  // namespace
}  // namespace brantel::ondrel
