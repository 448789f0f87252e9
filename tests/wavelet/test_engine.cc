// The engine's three calls: re-coding round trips of random coefficient
// bands (key and delta streams, with and without quantisers, luma only, at
// widths 720, 360 and 176), full decoding sizes, results and error rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "ondrel_core/band_items.h"
#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"

namespace brantel::ondrel {
namespace {

constexpr int kWidth = 720;

// A caller-side work buffer (deliberately misaligned by 2 bytes so the
// base rounding is exercised).
struct WorkBuffer {
  explicit WorkBuffer(size_t bytes) : storage(bytes + 16, 0) {}
  void* ptr() { return storage.data() + 2; }
  uint8_t* base() { return WorkBase(ptr()); }
  std::vector<uint8_t> storage;
};

// Fills the present bands of the packed layout with random coefficients
// that the band's alphabet can hold: about two thirds zeros (runs), the rest
// mostly small with a share of large magnitudes.
void FillRandomBands(const Geometry& g, uint8_t* base, bool delta, std::mt19937& rng) {
  const BandTargets t = PackedTargets(g, base);
  for (int i = 0; i < kBandCount; ++i) {
    if (!t.at[i]) continue;
    const int limit = (!delta && KeyBandAlphabet(i) == Alphabet::kCoarse) ? 32767 : 8736;
    const Band& b = g.bands[i];
    const int zeroShare = rng() % 4 == 0 ? 98 : 65;  // some bands nearly empty (long runs)
    for (size_t k = 0; k < b.count(); ++k) {
      int v = 0;
      if (static_cast<int>(rng() % 100) >= zeroShare) {
        const int kind = rng() % 10;
        const int magnitude = kind < 7 ? 1 + rng() % 40 : (kind < 9 ? 1 + rng() % 600 : 1 + rng() % limit);
        v = rng() % 2 ? magnitude : -magnitude;
      }
      t.at[i][k] = static_cast<int16_t>(v);
    }
  }
}

std::vector<uint16_t> RandomQuantisers(std::mt19937& rng) {
  std::vector<uint16_t> q(kBandCount);
  for (uint16_t& v : q) v = static_cast<uint16_t>(1 + rng() % 4000);
  return q;
}

// Markers in the data after the header (the reader's rule: 0xFFFFFFFF not
// followed by 0xFFFFFFFF). The writer does no stuffing, so random data can
// form one by chance; such a stream is unreadable by the format's own rules
// (the segment, or for a delta stream the rest of the stream, is lost).
int MarkerWords(const std::vector<uint8_t>& stream) {
  BitReader r(stream.data(), stream.size());
  int count = 0;
  for (size_t p = 1; p < r.sizeWords(); ++p) count += r.isMarkerAt(p);
  return count;
}

struct RoundTripCase {
  int width;
  bool delta;
  bool withQuant;
  bool lumaOnly;
  bool ntsc;
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, EveryCoefficientComesBack) {
  const RoundTripCase c = GetParam();
  const int height = c.ntsc ? 243 : 288;
  const unsigned seed = testing::UnitTest::GetInstance()->random_seed() + c.width + 7 * c.delta + 11 * c.lumaOnly;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  const ScaleChoice s = ChooseScale(kWidth, height, MapRequestedWidth(c.width));
  const Geometry g = ComputeGeometry(kWidth, height, s.level);
  WorkBuffer source(g.workSize);
  std::vector<uint16_t> quant;
  std::vector<uint8_t> stream;
  unsigned long size = 0;
  Engine encoder;
  for (int attempt = 0;; ++attempt) {
    ASSERT_LT(attempt, 50) << "every stream held an accidental marker";
    FillRandomBands(g, source.base(), c.delta, rng);
    quant = RandomQuantisers(rng);
    stream.assign(MaxStreamBytes(g), 0);
    ASSERT_EQ(encoder.PartialCompress(source.ptr(), static_cast<unsigned short>(c.width), 0, stream.data(), &size,
                                      c.ntsc, c.delta, c.withQuant ? quant.data() : nullptr, c.lumaOnly),
              0);
    ASSERT_GT(size, 20u);  // more than the header
    ASSERT_EQ(size % 4, 0u);
    stream.resize(size);
    if (MarkerWords(stream) == (c.delta ? 0 : kBandCount - 1)) break;
  }

  Engine decoder;
  WorkBuffer decoded(g.workSize);
  std::memset(decoded.storage.data(), 0x5A, decoded.storage.size());
  std::vector<uint16_t> quantOut(kBandCount, 0xBEEF);
  std::vector<uint8_t> table(kBandTableBytes);
  unsigned short w = static_cast<unsigned short>(c.width), h = static_cast<unsigned short>(height);
  unsigned long workSize = 0;
  ASSERT_EQ(decoder.PartialDecompress(stream.data(), size, kWidth, static_cast<unsigned short>(height), &w, &h,
                                      c.lumaOnly, c.withQuant ? quantOut.data() : nullptr, table.data(),
                                      decoded.ptr(), &workSize, c.delta),
            0);
  EXPECT_EQ(workSize, g.workSize);
  EXPECT_EQ(w, s.outWidth);
  EXPECT_EQ(h, s.outHeight);

  const BandTargets in = PackedTargets(g, source.base());
  const BandTargets out = PackedTargets(g, decoded.base());
  for (int i = 0; i < kBandCount; ++i) {
    SCOPED_TRACE(testing::Message() << "band " << i);
    if (!in.at[i]) continue;
    const bool zeroed = (c.lumaOnly && !IsLumaBand(i)) || (!c.delta && i == 0);
    const size_t n = g.bands[i].count();
    size_t mismatches = 0;
    for (size_t k = 0; k < n; ++k) {
      const int16_t expected = zeroed ? 0 : in.at[i][k];
      if (out.at[i][k] != expected && ++mismatches <= 3) {
        ADD_FAILURE() << "coefficient " << k << ": " << out.at[i][k] << " != " << expected;
      }
    }
    ASSERT_EQ(mismatches, 0u);
    if (c.withQuant && (!c.delta || !c.lumaOnly || IsLumaBand(i))) {
      EXPECT_EQ(quantOut[i], quant[i]);
    }
  }
  if (!c.withQuant) {
    EXPECT_EQ(quantOut[5], 0xBEEF);
  }
  // The table points at the bands where they were decoded.
  uint32_t offset;
  std::memcpy(&offset, table.data() + 39 * 32 + 16, 4);
  EXPECT_EQ(offset, g.bands[39].packedOffset);
}

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  for (int width : {720, 360, 176})
    for (bool delta : {false, true})
      for (bool withQuant : {true, false})
        for (bool lumaOnly : {false, true}) {
          if (!delta && !withQuant) continue;  // key streams always carry quantisers
          cases.push_back({width, delta, withQuant, lumaOnly, width == 360});
        }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Engine, RoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                           const RoundTripCase& c = info.param;
                           return std::string(c.delta ? "Delta" : "Key") + std::to_string(c.width) +
                                  (c.withQuant ? "Quant" : "NoQuant") + (c.lumaOnly ? "Luma" : "All") +
                                  (c.ntsc ? "Ntsc" : "Pal");
                         });

// A key stream of the given field, random bands at full scale.
std::vector<uint8_t> MakeKeyStream(int height, unsigned seed, bool zeros = false) {
  std::mt19937 rng(seed);
  const Geometry g = ComputeGeometry(kWidth, height, 0);
  WorkBuffer source(g.workSize);
  if (!zeros) FillRandomBands(g, source.base(), false, rng);
  std::vector<uint16_t> quant = RandomQuantisers(rng);
  std::vector<uint8_t> stream(MaxStreamBytes(g));
  unsigned long size = 0;
  Engine encoder;
  EXPECT_EQ(encoder.PartialCompress(source.ptr(), kWidth, 0, stream.data(), &size, height == 243, false,
                                    quant.data(), false),
            0);
  stream.resize(size);
  return stream;
}

struct DecodeSizeCase {
  unsigned short requestWidth;
  unsigned short requestHeight;
  unsigned short width;
  unsigned short height;
};

TEST(Decompress, OutputSizesOfTheRequests) {
  const std::vector<uint8_t> stream = MakeKeyStream(288, 5);
  // Widths 176 and 88 stand for a quarter and an eighth of the frame: their
  // heights are read as frame heights, so 176 x 144 is the quarter-width
  // field as decoded, while 176 x 288 asks for twice the field's 144 rows
  // and gets them by line doubling. Doubling follows the doubled height
  // against the field's: 88 x 144 (288 rows asked, the field has 288) is the
  // plain 88 x 72, 88 x 288 doubles to 88 x 144.
  const DecodeSizeCase cases[] = {{720, 288, 720, 288}, {360, 288, 360, 288}, {176, 144, 176, 144},
                                  {88, 72, 88, 72},     {720, 576, 720, 576}, {360, 576, 360, 576},
                                  {176, 288, 176, 288}, {88, 144, 88, 72},
                                  {88, 288, 88, 144}};
  Engine engine;
  for (const DecodeSizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.requestWidth << "x" << c.requestHeight);
    const size_t stride = 2 * c.requestWidth;
    std::vector<uint8_t> dst(stride * c.height + 64, 0xEE);
    unsigned short w = c.requestWidth, h = c.requestHeight;
    std::vector<uint8_t> src(stream);
    ASSERT_EQ(engine.Decompress(src.data(), src.size(), kWidth, 288, dst.data(), &w, &h, false), dst.data());
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(dst[stride * c.height], 0xEE);      // nothing past the last row
    EXPECT_NE(dst[stride * c.height - 1], 0xEE);  // the last row was written
  }
}

TEST(Decompress, ZeroCoefficientsGive128Everywhere) {
  for (bool lumaOnly : {false, true}) {
    const std::vector<uint8_t> stream = MakeKeyStream(243, 1, true);
    std::vector<uint8_t> dst(1440 * 243, 0);
    unsigned short w = 720, h = 243;
    Engine engine;
    ASSERT_NE(engine.Decompress(stream.data(), stream.size(), kWidth, 243, dst.data(), &w, &h, lumaOnly), nullptr);
    for (uint8_t b : dst) ASSERT_EQ(b, 128);
  }
}

TEST(Decompress, LumaOnlyLeavesChroma128AndKeepsLuma) {
  const std::vector<uint8_t> stream = MakeKeyStream(288, 9);
  std::vector<uint8_t> full(1440 * 288), luma(1440 * 288);
  unsigned short w = 720, h = 288;
  Engine engine;
  ASSERT_NE(engine.Decompress(stream.data(), stream.size(), kWidth, 288, full.data(), &w, &h, false), nullptr);
  w = 720, h = 288;
  ASSERT_NE(engine.Decompress(stream.data(), stream.size(), kWidth, 288, luma.data(), &w, &h, true), nullptr);
  for (size_t i = 0; i < full.size(); i += 2) {
    ASSERT_EQ(luma[i], 128) << i;
    ASSERT_EQ(luma[i + 1], full[i + 1]) << i;
  }
}

TEST(Decompress, InPlaceGivesTheSamePicture) {
  const std::vector<uint8_t> stream = MakeKeyStream(288, 11);
  std::vector<uint8_t> separate(1440 * 288);
  unsigned short w = 720, h = 288;
  Engine engine;
  ASSERT_NE(engine.Decompress(stream.data(), stream.size(), kWidth, 288, separate.data(), &w, &h, false), nullptr);
  std::vector<uint8_t> shared(std::max(stream.size(), separate.size()));
  std::memcpy(shared.data(), stream.data(), stream.size());
  w = 720, h = 288;
  ASSERT_EQ(engine.Decompress(shared.data(), stream.size(), kWidth, 288, shared.data(), &w, &h, false),
            shared.data());
  EXPECT_EQ(std::memcmp(shared.data(), separate.data(), separate.size()), 0);
}

TEST(Decompress, ChromaRuleFollowsTheProcessor) {
  // The streaming rule adds 31 to non-positive chroma samples before the
  // shift, so for some negative samples it rounds one step higher; luma
  // bytes never differ.
  const std::vector<uint8_t> stream = MakeKeyStream(288, 13);
  winapi::CpuFeatures plainCpu;
  plainCpu.mmx = true;
  winapi::CpuFeatures sseCpu = plainCpu;
  sseCpu.sse = true;
  Engine plain(plainCpu), streaming(sseCpu);
  EXPECT_EQ(plain.chromaRule(), ChromaRule::kPlain);
  EXPECT_EQ(streaming.chromaRule(), ChromaRule::kStreaming);
  std::vector<uint8_t> a(1440 * 288), b(1440 * 288);
  unsigned short w = 720, h = 288;
  ASSERT_NE(plain.Decompress(stream.data(), stream.size(), kWidth, 288, a.data(), &w, &h, false), nullptr);
  w = 720, h = 288;
  ASSERT_NE(streaming.Decompress(stream.data(), stream.size(), kWidth, 288, b.data(), &w, &h, false), nullptr);
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++differing;
    ASSERT_EQ(i % 2, 0u) << "luma differs at " << i;
    ASSERT_EQ(b[i], a[i] + 1) << i;
    ASSERT_LE(a[i], 127) << i;
  }
  EXPECT_GT(differing, 0);
}

TEST(Decompress, RefusalsGiveNull) {
  const std::vector<uint8_t> stream = MakeKeyStream(288, 17);
  std::vector<uint8_t> dst(1440 * 576);
  Engine engine;
  unsigned short w = 720, h = 288;
  EXPECT_EQ(engine.Decompress(stream.data(), stream.size(), kWidth, 288, nullptr, &w, &h, false), nullptr);

  std::vector<uint8_t> bad(stream);
  bad[7] = 0x42;  // field flag
  EXPECT_EQ(engine.Decompress(bad.data(), bad.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);
  EXPECT_EQ(engine.lastError(), DecodeError::kBadHeader);
  bad = stream;
  bad[7] = 0x41;  // the other accepted flag
  EXPECT_NE(engine.Decompress(bad.data(), bad.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);
  bad = stream;
  bad[6] = 0x01;  // version
  EXPECT_EQ(engine.Decompress(bad.data(), bad.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);
  bad = stream;
  std::memset(bad.data() + 4, 0xFF, 4);  // word 1 all ones: word 0 is no marker
  EXPECT_EQ(engine.Decompress(bad.data(), bad.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);
  EXPECT_EQ(engine.lastError(), DecodeError::kBadHeader);

  // Less than half of the bytes used: a stream followed by as many bytes again.
  std::vector<uint8_t> padded(stream);
  padded.resize(2 * stream.size() + 8, 0);
  w = 720, h = 288;
  EXPECT_EQ(engine.Decompress(padded.data(), padded.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);
  EXPECT_EQ(engine.lastError(), DecodeError::kTooLittleData);
  padded.resize(2 * stream.size());
  w = 720, h = 288;
  EXPECT_NE(engine.Decompress(padded.data(), padded.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);

  // Pictures too small.
  w = 4, h = 4;
  EXPECT_EQ(engine.Decompress(stream.data(), stream.size(), 8, 8, dst.data(), &w, &h, false), nullptr);
  EXPECT_EQ(engine.lastError(), DecodeError::kPictureTooSmall);

  winapi::CpuFeatures noMmx;
  Engine old(noMmx);
  w = 720, h = 288;
  EXPECT_EQ(old.Decompress(stream.data(), stream.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);
  EXPECT_EQ(old.lastError(), DecodeError::kNoMmx);
}

// A stream of which less than half is used is refused before any pixel is
// written (the output may be the source itself) and the sizes stay.
TEST(Decompress, TooLittleDataWritesNothing) {
  const std::vector<uint8_t> stream = MakeKeyStream(288, 29);
  std::vector<uint8_t> padded(stream);
  padded.resize(2 * stream.size() + 8, 0);
  std::vector<uint8_t> dst(720 * 288 * 2, 0xA5);
  unsigned short w = 720, h = 288;
  Engine engine;
  EXPECT_EQ(engine.Decompress(padded.data(), padded.size(), kWidth, 288, dst.data(), &w, &h, false), nullptr);
  EXPECT_EQ(engine.lastError(), DecodeError::kTooLittleData);
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 288);
  EXPECT_EQ(std::count(dst.begin(), dst.end(), 0xA5), static_cast<std::ptrdiff_t>(dst.size()));
}

TEST(PartialDecompress, BadHeaderWritesOnlyTheWorkSize) {
  std::vector<uint8_t> stream = MakeKeyStream(288, 19);
  stream[6] = 1;
  const Geometry g = ComputeGeometry(kWidth, 288, 0);
  WorkBuffer work(g.workSize);
  std::vector<uint16_t> quant(kBandCount, 7);
  std::vector<uint8_t> table(kBandTableBytes, 0xCC);
  unsigned short w = 720, h = 288;
  unsigned long workSize = 0;
  Engine engine;
  EXPECT_EQ(engine.PartialDecompress(stream.data(), stream.size(), kWidth, 288, &w, &h, false, quant.data(),
                                     table.data(), work.ptr(), &workSize, false),
            0);
  EXPECT_EQ(workSize, 860904u);
  EXPECT_EQ(quant[0], 7);
  EXPECT_EQ(table[0], 0xCC);
}

TEST(PartialDecompress, QuantisersOfUnreadBandsPersistInTheInstance) {
  // A delta stream at width 360 reads bands from level 1 on; the quantisers of
  // bands 0 to 2 stay what the previous (key stream) call recorded.
  Engine engine;
  std::mt19937 rng(23);
  const Geometry full = ComputeGeometry(kWidth, 288, 0);
  WorkBuffer work(full.workSize);
  std::vector<uint16_t> keyQuant = RandomQuantisers(rng);
  std::vector<uint8_t> key(MaxStreamBytes(full));
  unsigned long size = 0;
  ASSERT_EQ(engine.PartialCompress(work.ptr(), 720, 0, key.data(), &size, false, false, keyQuant.data(), false), 0);
  std::vector<uint16_t> out(kBandCount);
  unsigned short w = 720, h = 288;
  unsigned long ws = 0;
  ASSERT_EQ(engine.PartialDecompress(key.data(), size, kWidth, 288, &w, &h, false, out.data(), nullptr, work.ptr(),
                                     &ws, false),
            0);
  EXPECT_EQ(out, keyQuant);

  std::vector<uint16_t> deltaQuant = RandomQuantisers(rng);
  std::vector<uint8_t> delta(MaxStreamBytes(full));
  ASSERT_EQ(engine.PartialCompress(work.ptr(), 360, 0, delta.data(), &size, false, true, deltaQuant.data(), false), 0);
  std::vector<uint8_t> table(kBandTableBytes);
  w = 360, h = 288;
  ASSERT_EQ(engine.PartialDecompress(delta.data(), size, kWidth, 288, &w, &h, false, out.data(), table.data(),
                                     work.ptr(), &ws, true),
            0);
  for (int i = 0; i < kBandCount; ++i) EXPECT_EQ(out[i], i < 3 ? keyQuant[i] : deltaQuant[i]) << i;
}

TEST(PartialCompress, RefusesWhatItCannotWrite) {
  const Geometry g = ComputeGeometry(kWidth, 288, 0);
  WorkBuffer work(g.workSize);
  std::vector<uint8_t> dst(MaxStreamBytes(g));
  std::vector<uint16_t> quant(kBandCount, 4);
  unsigned long size = 99;
  Engine engine;
  // A key stream needs quantisers.
  EXPECT_EQ(engine.PartialCompress(work.ptr(), 720, 0, dst.data(), &size, false, false, nullptr, false), -14);
  // A fine-alphabet coefficient beyond 8736 cannot be coded.
  PackedTargets(g, work.base()).at[3][10] = 9000;
  EXPECT_EQ(engine.PartialCompress(work.ptr(), 720, 0, dst.data(), &size, false, false, quant.data(), false), -14);
  EXPECT_EQ(size, 0u);
  // The same value in a coarse band is fine.
  PackedTargets(g, work.base()).at[3][10] = 0;
  PackedTargets(g, work.base()).at[30][10] = 30000;
  EXPECT_EQ(engine.PartialCompress(work.ptr(), 720, 0, dst.data(), &size, false, false, quant.data(), false), 0);
}

}  // namespace
}  // namespace brantel::ondrel
