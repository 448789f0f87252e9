// Bit writer and reader: word packing, byte order, padding, markers, segment
// starts, resynchronisation and the bounds of the input.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "ondrel_core/bstream.h"

namespace brantel::ondrel {
namespace {

std::vector<uint8_t> WordsToBytes(const std::vector<uint32_t>& words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i) StoreWordLE(bytes.data() + 4 * i, words[i]);
  return bytes;
}

// A writer over a buffer of 64 words, with the words written so far.
struct WriterFixture {
  std::vector<uint8_t> buffer = std::vector<uint8_t>(256, 0xAA);
  BitWriter w{buffer.data(), buffer.size()};
  std::vector<uint32_t> words() const {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < w.wordsWritten(); ++i) out.push_back(LoadWordLE(buffer.data() + 4 * i));
    return out;
  }
};

TEST(BitWriter, PacksMostSignificantFirstIntoLittleEndianWords) {
  WriterFixture f;
  f.w.putBits(8, 0x12);
  f.w.putBits(8, 0x34);
  f.w.putBits(4, 0x5);
  f.w.putBits(12, 0x678);
  ASSERT_EQ(f.w.wordsWritten(), 0u);  // a full accumulator waits for the next write
  f.w.putBits(1, 1);
  ASSERT_EQ(f.w.wordsWritten(), 1u);
  EXPECT_EQ(f.buffer[0], 0x78);
  EXPECT_EQ(f.buffer[1], 0x56);
  EXPECT_EQ(f.buffer[2], 0x34);
  EXPECT_EQ(f.buffer[3], 0x12);
  f.w.flush();
  EXPECT_EQ(f.words(), (std::vector<uint32_t>{0x12345678u, 0xFFFFFFFFu}));
}

TEST(BitWriter, SplitsAValueAcrossTheWordBoundary) {
  WriterFixture f;
  f.w.putBits(20, 0xABCDE);
  f.w.putBits(20, 0x12345);  // high 12 bits finish word 0, low 8 start word 1
  f.w.putBits(32, 0xDEADBEEF);
  f.w.flush();
  EXPECT_EQ(f.words(), (std::vector<uint32_t>{0xABCDE123u, 0x45DEADBEu, 0xEFFFFFFFu}));
}

TEST(BitWriter, FlushPadsWithOnesAndLeavesFullOrEmptyAccumulatorsAlone) {
  WriterFixture full;
  full.w.putBits(32, 0x00000000);
  full.w.flush();
  EXPECT_EQ(full.words(), (std::vector<uint32_t>{0u}));
  full.w.flush();  // empty: nothing more
  EXPECT_EQ(full.w.wordsWritten(), 1u);

  WriterFixture part;
  part.w.putBits(3, 0b010);
  part.w.flush();
  EXPECT_EQ(part.words(), (std::vector<uint32_t>{0x5FFFFFFFu}));
}

TEST(BitWriter, MarkerFlushesFirstAndSegmentsAfterTheFirstStartWithOne) {
  WriterFixture f;
  f.w.resetSegmentCounter();
  f.w.startSegment();  // first segment after the header: no marker
  f.w.putBits(4, 0x0);
  f.w.startSegment();
  f.w.putBits(32, 0x01020304);
  f.w.putMarker();
  EXPECT_EQ(f.words(),
            (std::vector<uint32_t>{0x0FFFFFFFu, 0xFFFFFFFFu, 0x01020304u, 0xFFFFFFFFu}));
  EXPECT_EQ(f.w.segmentCounter(), 1);
}

TEST(BitWriter, StopsAtItsCapacity) {
  std::vector<uint8_t> buffer(11, 0xAA);  // two whole words and three spare bytes
  BitWriter w(buffer.data(), 8);
  for (int i = 0; i < 3; ++i) w.putBits(32, 0);
  w.flush();
  EXPECT_TRUE(w.overflowed());
  EXPECT_EQ(w.wordsWritten(), 2u);
  EXPECT_EQ(buffer[8], 0xAA);
}

TEST(BitReader, ReadsBackRandomFieldsOfEveryWidth) {
  std::mt19937 rng(7);
  std::vector<std::pair<int, uint32_t>> fields;
  std::vector<uint8_t> buffer(4 * 4096);
  BitWriter w(buffer.data(), buffer.size());
  for (int i = 0; i < 3000; ++i) {
    const int n = 1 + static_cast<int>(rng() % 32);
    const uint32_t v = n == 32 ? rng() : rng() & ((1u << n) - 1);
    fields.emplace_back(n, v);
    w.putBits(n, v);
  }
  w.flush();
  BitReader r(buffer.data(), w.bytesWritten());
  for (size_t i = 0; i < fields.size(); ++i) {
    const uint32_t got = r.getBits(fields[i].first);
    if (got != fields[i].second || !r.ok()) {
      // A data word 0xFFFFFFFF followed by another word is a marker: with
      // random data that is unlikely enough to treat as a test failure.
      FAIL() << "field " << i << " width " << fields[i].first << " fault "
             << static_cast<int>(r.fault());
    }
  }
}

TEST(BitReader, MarkerRuleDependsOnTheFollowingWord) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    Fault fault;  // after reading three words of data
  };
  const Case cases[] = {
      {"FFFFFFFF then data is a marker", {1, 0xFFFFFFFFu, 2, 3}, Fault::kMarkerInData},
      {"FFFFFFFF FFFFFFFF is data", {1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, Fault::kNone},
      {"the second of two FFFFFFFF can be a marker", {1, 0xFFFFFFFFu, 0xFFFFFFFFu, 3},
       Fault::kMarkerInData},
      {"last word FFFFFFFF is data", {1, 2, 0xFFFFFFFFu}, Fault::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = WordsToBytes(c.words);
    BitReader r(bytes.data(), bytes.size());
    for (int i = 0; i < 3; ++i) {
      const uint32_t v = r.getBits(32);
      if (r.ok()) {
        EXPECT_EQ(v, c.words[i]);
      }
    }
    EXPECT_EQ(r.fault(), c.fault);
  }
}

TEST(BitReader, MarkerInDataStopsBeforeTheMarkerAndFaultsAreSticky) {
  const auto bytes = WordsToBytes({0x80000000u, 0xFFFFFFFFu, 0x12345678u});
  BitReader r(bytes.data(), bytes.size());
  r.resetSegmentCounter();
  ASSERT_TRUE(r.startSegment());
  EXPECT_EQ(r.getBits(1), 1u);
  EXPECT_EQ(r.getBits(31), 0u);
  EXPECT_EQ(r.getBits(1), 0u);
  EXPECT_EQ(r.fault(), Fault::kMarkerInData);
  EXPECT_EQ(r.wordPos(), 1u);  // pos stays on the marker
  EXPECT_EQ(r.getBits(8), 0u);
  EXPECT_EQ(r.wordPos(), 1u);
  r.resync();
  EXPECT_EQ(r.wordPos(), 1u);
  r.clearFault();
  EXPECT_TRUE(r.startSegment());
  EXPECT_EQ(r.getBits(32), 0x12345678u);
}

TEST(BitReader, EndOfDataAndPartialTrailingWord) {
  // Seven bytes: one whole word; the three bytes after it are never read.
  auto storage = std::make_unique<uint8_t[]>(7);
  StoreWordLE(storage.get(), 0xCAFEF00Du);
  storage[4] = storage[5] = storage[6] = 0x11;
  BitReader r(storage.get(), 7);
  EXPECT_EQ(r.sizeWords(), 1u);
  EXPECT_EQ(r.getBits(16), 0xCAFEu);
  EXPECT_EQ(r.peek32(), 0xF00DFFFFu);  // bits past the end read as ones
  EXPECT_EQ(r.getBits(16), 0xF00Du);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.getBits(1), 0u);
  EXPECT_EQ(r.fault(), Fault::kEndOfData);
  EXPECT_EQ(r.bytesUsed(), 4u);
}

TEST(BitReader, SegmentStartsDiscardTheRegisterAndNeedAMarkerAfterTheFirst) {
  const auto bytes = WordsToBytes({0xA0000000u, 0xFFFFFFFFu, 0xB0000000u, 0xC0000000u});
  BitReader r(bytes.data(), bytes.size());
  r.resetSegmentCounter();
  ASSERT_TRUE(r.startSegment());  // first: no marker expected
  EXPECT_EQ(r.getBits(4), 0xAu);
  ASSERT_TRUE(r.startSegment());  // drops the rest of word 0, skips the marker
  EXPECT_EQ(r.bitsInRegister(), 0);
  EXPECT_EQ(r.getBits(4), 0xBu);
  EXPECT_FALSE(r.startSegment());  // word 3 is not a marker
  EXPECT_EQ(r.fault(), Fault::kMissingMarker);
  EXPECT_EQ(r.segmentCounter(), 1);

  r.clearFault();
  r.resync();  // no further marker: runs to the end
  EXPECT_EQ(r.wordPos(), 4u);
  EXPECT_FALSE(r.startSegment());
  EXPECT_EQ(r.fault(), Fault::kEndOfData);
}

TEST(BitReader, ResyncFindsTheNextMarkerNotADoubledWord) {
  const auto bytes =
      WordsToBytes({0, 0xFFFFFFFFu, 0xFFFFFFFFu, 5, 0xFFFFFFFFu, 7, 0xFFFFFFFFu});
  BitReader r(bytes.data(), bytes.size());
  r.resetSegmentCounter();
  ASSERT_TRUE(r.startSegment());
  r.getBits(3);
  r.resync();
  // Word 1 is followed by FFFFFFFF (not a marker); word 2 is followed by 5.
  EXPECT_EQ(r.wordPos(), 2u);
  r.getBits(32);  // fault 2 at the marker
  EXPECT_EQ(r.fault(), Fault::kMarkerInData);
  r.clearFault();
  ASSERT_TRUE(r.startSegment());
  EXPECT_EQ(r.getBits(32), 5u);
  r.resync();
  EXPECT_EQ(r.wordPos(), 4u);
  ASSERT_TRUE(r.startSegment());
  EXPECT_EQ(r.getBits(32), 7u);
  EXPECT_EQ(r.getBits(32), 0xFFFFFFFFu);  // the last word is data
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.atEnd());
}

TEST(BitReader, NeverReadsBeyondAnyCutLength) {
  std::vector<uint8_t> stream(64);
  std::mt19937 rng(3);
  for (auto& b : stream) b = static_cast<uint8_t>(rng());
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    // An exactly sized heap copy, so the address sanitizer sees any overrun.
    auto copy = std::make_unique<uint8_t[]>(cut == 0 ? 1 : cut);
    std::copy(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(cut), copy.get());
    BitReader r(copy.get(), cut);
    size_t bits = 0;
    while (r.ok()) {
      (void)r.peek32();
      r.getBits(7);
      bits += 7;
    }
    EXPECT_EQ(r.fault(), Fault::kEndOfData) << "cut " << cut;
    EXPECT_LE(r.bytesUsed(), cut);
    EXPECT_LE(bits, cut / 4 * 32 + 7);
  }
}

TEST(BitReader, DataEndIsTheFirstMarkerFromThePosition) {
  constexpr uint32_t M = kMarkerWord;
  const struct {
    const char* name;
    std::vector<uint32_t> words;
    size_t from;  // words read before asking
    size_t end;
  } cases[] = {
      {"no marker", {1, 2, 3}, 0, 3},
      {"marker at 2", {1, 2, M, 4, 5}, 0, 2},
      {"asked at the marker", {1, 2, M, 4, 5}, 2, 2},
      {"doubled ones are data", {1, M, M, 4}, 0, 2},  // word 2 is the marker
      {"three ones", {M, M, M}, 0, 3},                  // the last word is data
      {"ones as the last word", {1, 2, M}, 0, 3},
      {"after some words", {1, 2, 3, M, 5}, 2, 3},
      {"empty", {}, 0, 0},
  };
  for (const auto& c : cases) {
    const auto bytes = WordsToBytes(c.words);
    BitReader r(bytes.data(), bytes.size());
    for (size_t i = 0; i < c.from; ++i) r.skipBits(32);
    EXPECT_EQ(r.dataEnd(), c.end) << c.name;
    EXPECT_EQ(r.dataEnd(), c.end) << c.name << " (remembered)";
  }
  // The remembered scan follows the reader past the marker it found.
  const auto bytes = WordsToBytes({1, M, 3, 4, M, 6, 7});
  BitReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.dataEnd(), 1u);
  r.skipBits(32);
  r.resetSegmentCounter();
  ASSERT_TRUE(r.startSegment());  // the first segment: no marker
  ASSERT_TRUE(r.startSegment());  // skips the marker at word 1
  EXPECT_EQ(r.dataEnd(), 4u);
}

TEST(BitReader, BulkRegisterPutBackMatchesWordAtATimeReading) {
  // At every start offset, a bulk reader appends the words before dataEnd(),
  // consumes some bits and puts the register back: the reader must stand
  // where getBits() of the same bits leaves it.
  std::vector<uint32_t> words(12);
  std::mt19937 rng(21);
  for (auto& w : words) w = rng() & 0x7FFFFFFFu;
  const auto bytes = WordsToBytes(words);
  for (int start = 0; start < 70; ++start) {
    for (int consumed : {0, 1, 31, 32, 33, 63, 64, 90}) {
      SCOPED_TRACE(::testing::Message() << "start " << start << " consumed " << consumed);
      BitReader bulk(bytes.data(), bytes.size());
      BitReader plain(bytes.data(), bytes.size());
      for (int left = start; left > 0; left -= 20) {
        bulk.skipBits(std::min(left, 20));
        plain.skipBits(std::min(left, 20));
      }
      BitReader::Bulk b = bulk.takeBulk();
      const size_t end = bulk.dataEnd();
      int left = consumed;
      while (left > 0) {
        while (b.count <= 32 && b.pos < end) {
          b.bits |= uint64_t{LoadWordLE(bulk.data() + 4 * b.pos)} << (32 - b.count);
          b.count += 32;
          ++b.pos;
        }
        const int n = std::min({left, b.count, 32});
        b.bits <<= n;
        b.count -= n;
        left -= n;
      }
      // Read ahead as far as possible before putting back.
      while (b.count <= 32 && b.pos < end) {
        b.bits |= uint64_t{LoadWordLE(bulk.data() + 4 * b.pos)} << (32 - b.count);
        b.count += 32;
        ++b.pos;
      }
      bulk.putBulk(b);
      for (left = consumed; left > 0; left -= 20) plain.skipBits(std::min(left, 20));
      EXPECT_EQ(bulk.wordPos(), plain.wordPos());
      EXPECT_EQ(bulk.bitsInRegister(), plain.bitsInRegister());
      EXPECT_EQ(bulk.peek32(), plain.peek32());
      EXPECT_EQ(bulk.getBits(29), plain.getBits(29));
      EXPECT_EQ(bulk.getBits(32), plain.getBits(32));
    }
  }
}

}  // namespace
}  // namespace brantel::ondrel
