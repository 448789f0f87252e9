// Key and delta stream layers: the header and segment bytes the engine
// writes, and the reading of damaged streams (cut at any byte, stray and
// missing markers, unknown types, random bytes) within the given length.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

#include "common/byte_reader.h"
#include "ondrel_core/band_items.h"
#include "ondrel_core/code_tables.h"
#include "delta_stream.h"
#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"

namespace brantel::ondrel {
namespace {

// Bytes placed so that they end exactly at an inaccessible page: a read
// past the given length faults at once, sanitizer or not.
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::vector<uint8_t>& bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    span_ = (bytes.size() + page - 1) / page * page + page;
    base_ = static_cast<uint8_t*>(mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base_ + span_ - page, page, PROT_NONE);
    data_ = base_ + span_ - page - bytes.size();
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    size_ = bytes.size();
  }
  ~GuardedBytes() { munmap(base_, span_); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  uint8_t* data() { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* base_;
  uint8_t* data_;
  size_t span_;
  size_t size_;
};

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
  return out;
}

TEST(StreamHeader, EngineWritesMarkerFlagVersionAndZeros) {
  std::vector<uint8_t> out(64, 0xAA);
  BitWriter w(out.data(), out.size());
  WriteStreamHeader(w);
  w.flush();
  ASSERT_EQ(w.bytesWritten(), 20u);
  const std::vector<uint8_t> expected = Words({0xFFFFFFFF, 0x40000000, 0, 0, 0});
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
  EXPECT_EQ(out[7], 0x40);  // each word's bytes are reversed in memory
}

TEST(StreamHeader, ReaderChecks) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool valid;
  };
  const Case cases[] = {
      {Words({0xFFFFFFFF, 0x40000000, 0, 0, 0}), true},
      {Words({0xFFFFFFFF, 0x41001122, 0x33445566, 0x778899AA, 0xBBCCDDEE}), true},  // user bytes ignored
      {Words({0xFFFFFFFF, 0x42000000, 0, 0, 0}), false},                           // flag
      {Words({0xFFFFFFFF, 0x40010000, 0, 0, 0}), false},                           // version
      {Words({0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0}), false},                           // word 0 is no marker
      {Words({0xFFFFFFFE, 0x40000000, 0, 0, 0}), false},
      {Words({0xFFFFFFFF, 0x40000000, 0, 0}), false},                              // 16 bytes only
      {Words({0xFFFFFFFF, 0x40000000, 0xFFFFFFFF, 0, 0}), false},                  // marker inside
      {Words({0xFFFFFFFF}), false},
      {{}, false},
  };
  for (const Case& c : cases) {
    GuardedBytes bytes(c.bytes);
    BitReader r(bytes.data(), bytes.size());
    StreamHeader h;
    EXPECT_EQ(ReadStreamHeader(r, &h), c.valid) << c.bytes.size();
    if (c.valid) {
      EXPECT_EQ(r.wordPos(), 5u);
      EXPECT_EQ(r.segmentCounter(), -1);
    }
  }
}

// Compresses packed bands of a 720 x 288 field at a target width.
std::vector<uint8_t> Compress(const Geometry& g, std::vector<uint8_t>& work, int width,
                              const std::vector<uint16_t>& quant, bool delta = false, bool lumaOnly = false) {
  std::vector<uint8_t> out(MaxStreamBytes(g));
  unsigned long size = 0;
  Engine engine;
  EXPECT_EQ(engine.PartialCompress(work.data(), static_cast<unsigned short>(width), 288, out.data(), &size, false,
                                   delta, quant.empty() ? nullptr : const_cast<uint16_t*>(quant.data()), lumaOnly),
            0);
  out.resize(size);
  return out;
}

std::vector<SegmentReport> Inspect(const std::vector<uint8_t>& stream, const Geometry& g, std::vector<uint8_t>& work,
                                   uint16_t* quant) {
  BitReader r(stream.data(), stream.size());
  EXPECT_TRUE(ReadStreamHeader(r));
  std::vector<SegmentReport> reports;
  ReadKeySegments(r, g, PackedTargets(g, WorkBase(work.data())), KeyReadOptions{}, quant, &reports);
  return reports;
}

uint32_t WordAt(const std::vector<uint8_t>& s, size_t byte) { return brantel::LoadLe32(s.data() + byte); }

TEST(KeyStream, SpecialSegmentForms) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize, 0);
  std::vector<uint16_t> quant(kBandCount, 8);
  quant[6] = 0;  // the first segment
  // A few nonzero coefficients everywhere, band 0 included.
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  for (int i = 0; i < kBandCount; ++i) t.at[i][1] = static_cast<int16_t>(i + 1);
  const std::vector<uint8_t> stream = Compress(g, work, 720, quant);

  // Quantiser 0: type, 0, filler 0xE7 and no items: one word, then a marker.
  EXPECT_EQ(WordAt(stream, 20), 0x840000E7u);
  EXPECT_EQ(WordAt(stream, 24), 0xFFFFFFFFu);

  std::vector<uint8_t> decoded(g.workSize, 0);
  std::vector<uint16_t> q(kBandCount, 0);
  const std::vector<SegmentReport> reports = Inspect(stream, g, decoded, q.data());
  ASSERT_EQ(reports.size(), 42u);
  for (const SegmentReport& r : reports) {
    SCOPED_TRACE(r.band);
    EXPECT_EQ(r.type, KeySegmentType(r.band));
    EXPECT_EQ(r.quant, quant[r.band]);
    // Band 0 (no items) and the quantiser-0 band (filler) meet the next marker.
    EXPECT_EQ(r.fault, (r.band == 0 || r.band == 6) ? Fault::kMarkerInData : Fault::kNone);
  }
  // Band 0's segment is its header padded with 1 bits: 0x84, q = 8, 0xFF.
  EXPECT_EQ(reports[30].band, 0);
  EXPECT_EQ(reports[30].byteLength, 8u);  // marker and one word
  EXPECT_EQ(WordAt(stream, reports[30].startByte + 4), 0x840008FFu);
  const BandTargets d = PackedTargets(g, WorkBase(decoded.data()));
  for (size_t k = 0; k < g.bands[0].count(); ++k) ASSERT_EQ(d.at[0][k], 0) << k;
  for (int i = 1; i < kBandCount; ++i) {
    if (i == 6) continue;
    EXPECT_EQ(d.at[i][1], i + 1) << i;
  }
}

TEST(KeyStream, BandsBelowTheLevelAreOneZeroRun) {
  // At width 360 band 1 (180 x 288 = 51840 zeros) is one fine-alphabet run:
  // symbol 239 and 16 bits of 51840 - 18490.
  const Geometry g360 = ComputeGeometry(720, 288, 1);
  std::vector<uint8_t> work(g360.workSize, 0);
  std::vector<uint16_t> quant(kBandCount, 12);
  const std::vector<uint8_t> stream = Compress(g360, work, 360, quant);
  const Geometry full = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> decoded(full.workSize, 0);
  std::vector<uint16_t> q(kBandCount, 0);
  const std::vector<SegmentReport> reports = Inspect(stream, full, decoded, q.data());
  ASSERT_EQ(reports[28].band, 1);
  EXPECT_EQ(reports[28].fault, Fault::kNone);
  const CodeTable& c = GetCodeTable(TableId::kC);
  BitReader r(stream.data(), stream.size());
  ASSERT_TRUE(ReadStreamHeader(r));
  // Walk to the segment: skip to its marker and read it by hand.
  BitReader at(stream.data() + reports[28].startByte + 4, reports[28].byteLength - 4);
  EXPECT_EQ(at.getBits(8), 0x83u);
  EXPECT_EQ(at.getBits(16), 12u);
  EXPECT_EQ(at.getBits(c.length[239]), c.code[239]);
  EXPECT_EQ(at.getBits(16), 51840u - 18490u);
}

struct DamageCase {
  const char* name;
  int position;      // key-order position whose segment is damaged
  int wordInSegment; // word to overwrite, counted from the segment's marker
  uint32_t value;
  Fault fault;
};

TEST(KeyStream, DamagedSegmentsFaultAndResynchronise) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize, 0);
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  std::mt19937 rng(31);
  for (int i = 1; i < kBandCount; ++i)
    for (size_t k = 0; k < g.bands[i].count(); k += 3) t.at[i][k] = static_cast<int16_t>(1 + rng() % 20);
  std::vector<uint16_t> quant(kBandCount, 16);
  const std::vector<uint8_t> clean = Compress(g, work, 720, quant);
  std::vector<uint8_t> scratch(g.workSize);
  std::vector<uint16_t> q(kBandCount);
  const std::vector<SegmentReport> layout = Inspect(clean, g, scratch, q.data());

  const DamageCase cases[] = {
      {"stray marker", 10, 3, 0xFFFFFFFF, Fault::kMarkerInData},
      {"unknown type", 12, 1, 0x85000000, Fault::kUnknownSegmentType},
      {"missing marker", 14, 0, 0x12345678, Fault::kMissingMarker},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> damaged(clean);
    const size_t at = layout[c.position].startByte + 4 * c.wordInSegment;
    for (int i = 0; i < 4; ++i) damaged[at + i] = static_cast<uint8_t>(c.value >> (8 * i));
    std::vector<uint8_t> decoded(g.workSize, 0);
    const std::vector<SegmentReport> reports = Inspect(damaged, g, decoded, q.data());
    ASSERT_GT(reports.size(), static_cast<size_t>(c.position));
    EXPECT_EQ(reports[c.position].fault, c.fault);
    const BandTargets d = PackedTargets(g, WorkBase(decoded.data()));
    for (int p = 0; p < c.position; ++p) {  // everything before is intact
      const int band = kKeyOrder[p];
      EXPECT_EQ(std::memcmp(d.at[band], t.at[band], 2 * g.bands[band].count()), 0) << band;
    }
    if (c.fault == Fault::kUnknownSegmentType) {
      // The type word is replaced but the next marker is in place: the
      // following segment decodes intact.
      const int band = kKeyOrder[c.position + 1];
      EXPECT_EQ(std::memcmp(d.at[band], t.at[band], 2 * g.bands[band].count()), 0) << band;
    }
  }
}

TEST(KeyStream, CutStreamKeepsWhatCameBefore) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize, 0);
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  for (int i = 1; i < kBandCount; ++i) t.at[i][0] = static_cast<int16_t>(-i);
  std::vector<uint16_t> quant(kBandCount, 4);
  std::vector<uint8_t> stream = Compress(g, work, 720, quant);
  std::vector<uint8_t> scratch(g.workSize);
  std::vector<uint16_t> q(kBandCount);
  const std::vector<SegmentReport> layout = Inspect(stream, g, scratch, q.data());
  stream.resize(layout[21].startByte);  // cut at the marker of position 21
  std::vector<uint8_t> decoded(g.workSize, 0);
  const std::vector<SegmentReport> reports = Inspect(stream, g, decoded, q.data());
  ASSERT_EQ(reports.size(), 22u);
  EXPECT_EQ(reports[21].fault, Fault::kEndOfData);
  const BandTargets d = PackedTargets(g, WorkBase(decoded.data()));
  for (int p = 0; p < kBandCount; ++p) {
    const int band = kKeyOrder[p];
    if (band == 0) continue;
    EXPECT_EQ(d.at[band][0], p < 21 ? -band : 0) << band;
  }
}

// A small key stream written for width 88, i.e. scale level 3 (bands below
// level 3 are zero runs).
std::vector<uint8_t> SmallStream(unsigned seed) {
  const Geometry g = ComputeGeometry(720, 288, 3);
  std::vector<uint8_t> work(g.workSize + 8, 0);
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  std::mt19937 rng(seed);
  for (int i = 0; i < kBandCount; ++i) {
    if (!t.at[i]) continue;
    for (size_t k = 0; k < g.bands[i].count(); ++k)
      if (rng() % 16 == 0) t.at[i][k] = static_cast<int16_t>(static_cast<int>(rng() % 200) - 100);
  }
  std::vector<uint16_t> quant(kBandCount, 20);
  return Compress(g, work, 88, quant);
}

TEST(DamagedInput, CutAtEveryByte) {
  const std::vector<uint8_t> stream = SmallStream(41);
  ASSERT_GT(stream.size(), 200u);
  RecordProperty("stream bytes", static_cast<int>(stream.size()));
  Engine engine;
  std::vector<uint8_t> dst(2 * 176 * 144);
  const Geometry g = ComputeGeometry(720, 288, 2);
  std::vector<uint8_t> work(g.workSize + 8);
  for (size_t len = 0; len <= stream.size(); ++len) {
    SCOPED_TRACE(len);
    GuardedBytes cut(std::vector<uint8_t>(stream.begin(), stream.begin() + len));
    unsigned short w = 88, h = 72;
    void* result = engine.Decompress(cut.data(), cut.size(), 720, 288, dst.data(), &w, &h, false);
    // A cut stream uses all of its whole words, so only a cut header fails.
    EXPECT_EQ(result != nullptr, len >= 20);
    w = 176, h = 144;
    unsigned long ws = 0;
    uint16_t quant[kBandCount];
    EXPECT_EQ(engine.PartialDecompress(cut.data(), cut.size(), 720, 288, &w, &h, false, quant, nullptr, work.data(),
                                       &ws, false),
              0);
    EXPECT_EQ(engine.PartialDecompress(cut.data(), cut.size(), 720, 288, &w, &h, false, quant, nullptr, work.data(),
                                       &ws, true),
              0);
  }
}

TEST(DamagedInput, StrayMarkersAndRandomBytes) {
  const std::vector<uint8_t> stream = SmallStream(43);
  std::mt19937 rng(testing::UnitTest::GetInstance()->random_seed());
  SCOPED_TRACE(testing::Message() << "seed " << testing::UnitTest::GetInstance()->random_seed());
  Engine engine;
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize + 8);
  std::vector<uint8_t> dst(1440 * 576);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes;
    if (round % 2 == 0) {
      bytes = stream;  // stray marker words (and marker pairs) at random places
      for (int k = 0; k < 3; ++k) {
        const size_t at = 20 + 4 * (rng() % ((bytes.size() - 20) / 4));
        std::memset(bytes.data() + at, 0xFF, round % 4 == 0 ? 4 : 8 > bytes.size() - at ? 4 : 8);
      }
    } else {
      bytes = Words({0xFFFFFFFF, 0x40000000, 0, 0, 0});  // random bytes after a valid header
      bytes.resize(20 + rng() % 3000);
      for (size_t i = 20; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(rng() % 4 ? rng() : 0xFF);
    }
    GuardedBytes guarded(bytes);
    const unsigned short widths[] = {720, 360, 176, 88};
    unsigned short w = widths[round % 4], h = round % 8 == 0 ? 576 : 288;
    engine.Decompress(guarded.data(), guarded.size(), 720, 288, dst.data(), &w, &h, round % 3 == 0);
    w = widths[round % 3];
    h = 288;
    unsigned long ws = 0;
    uint16_t quant[kBandCount];
    std::vector<uint8_t> table(kBandTableBytes);
    EXPECT_EQ(engine.PartialDecompress(guarded.data(), guarded.size(), 720, 288, &w, &h, round % 5 == 0,
                                       round % 2 ? quant : nullptr, table.data(), work.data(), &ws, round % 2 == 1),
              0);
  }
}

TEST(DeltaStream, InvalidSymbolAbandonsWithoutQuantisers) {
  // Band 0 first: its quantiser, then symbol 253 of table B (never valid).
  std::vector<uint8_t> bytes(64);
  BitWriter w(bytes.data(), bytes.size());
  WriteStreamHeader(w);
  w.putBits(16, 77);
  const CodeTable& b = GetCodeTable(TableId::kB);
  w.putBits(b.length[253], b.code[253]);
  w.flush();
  bytes.resize(w.bytesWritten());
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize + 8);
  std::vector<uint16_t> quant(kBandCount, 5);
  unsigned short width = 720, height = 288;
  unsigned long ws = 0;
  Engine engine;
  EXPECT_EQ(engine.PartialDecompress(bytes.data(), bytes.size(), 720, 288, &width, &height, false, quant.data(),
                                     nullptr, work.data(), &ws, true),
            0);
  EXPECT_EQ(quant[0], 5);  // abandoned: nothing copied

  // A stream that ends after the header meets the end of the data (fault 4),
  // which completes the call: the instance's quantisers are copied, band 0's
  // being the 77 read by the abandoned call.
  bytes.resize(20);
  EXPECT_EQ(engine.PartialDecompress(bytes.data(), bytes.size(), 720, 288, &width, &height, false, quant.data(),
                                     nullptr, work.data(), &ws, true),
            0);
  EXPECT_EQ(quant[0], 77);
}

TEST(DeltaStream, WithoutQuantisersQuantOutIsUntouched) {
  const Geometry g = ComputeGeometry(720, 288, 1);
  std::vector<uint8_t> work(g.workSize + 8, 0);
  const std::vector<uint8_t> stream = Compress(g, work, 360, {}, true);
  std::vector<uint8_t> out(g.workSize + 8);
  unsigned short width = 360, height = 288;
  unsigned long ws = 0;
  std::vector<uint8_t> table(kBandTableBytes);
  Engine engine;
  EXPECT_EQ(engine.PartialDecompress(const_cast<uint8_t*>(stream.data()), stream.size(), 720, 288, &width, &height,
                                     false, nullptr, table.data(), out.data(), &ws, true),
            0);
  // Every present band is one zero run: 39 bands, nothing else.
  BitReader r(stream.data(), stream.size());
  ASSERT_TRUE(ReadStreamHeader(r));
  EXPECT_EQ(ReadDeltaBands(r, g, PackedTargets(g, WorkBase(out.data())), false, false, nullptr),
            DeltaReadResult::kComplete);
  EXPECT_TRUE(r.ok());
}

}  // namespace
}  // namespace brantel::ondrel
