// The still-image encoder: the float analysis against the engine's
// synthesis, the quantiser meaning and limits, the key stream it writes
// (band 0 in the fine alphabet, no marker words in the data), rate control,
// decodes at every scale, and the picture files the tool reads.
#include <gtest/gtest.h>

#include <ondrel/encoder.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ondrel_core/band_items.h"
#include "ondrel_core/code_tables.h"
#include "encoder_allocation.h"
#include "encoder_quantiser.h"
#include "encoder_rate.h"
#include "encoder_rdo.h"
#include "encoder_stream.h"
#include "ondrel_core/engine.h"
#include "forward_transform.h"
#include "ondrel_core/geometry.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"
#include "picture_io.h"
#include "synthesis.h"
#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {
namespace {

// ---------------------------------------------------------------------------
// Test pictures.

// A planar 4:2:2 field owning its planes.
struct Field {
  int width = 720;
  int height = 288;
  std::vector<uint8_t> y, u, v;
  int chromaWidth() const { return (width + 1) / 2; }
  EncoderField view() const {
    EncoderField f;
    f.width = width;
    f.height = height;
    f.y = y.data();
    f.yStride = width;
    f.u = u.data();
    f.uStride = chromaWidth();
    f.v = v.data();
    f.vStride = chromaWidth();
    return f;
  }
};

// Photograph-like content: smooth shading, edges, texture and a little noise.
Field MakeField(int height, uint32_t seed) {
  Field f;
  f.height = height;
  const int cw = f.chromaWidth();
  f.y.resize(static_cast<size_t>(f.width) * height);
  f.u.resize(static_cast<size_t>(cw) * height);
  f.v.resize(static_cast<size_t>(cw) * height);
  std::mt19937 rng(seed);
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < f.width; ++x) {
      double s = 110 + 50 * std::sin(x * 0.013 + r * 0.02) + 30 * std::cos(r * 0.05);
      if ((x / 90 + r / 48) % 3 == 0) s += 40;           // blocks with sharp edges
      if (x > 400 && x < 600) s += 12 * std::sin(x * 0.9) * std::sin(r * 0.7);  // fine texture
      s += static_cast<int>(rng() % 7) - 3;
      f.y[static_cast<size_t>(r) * f.width + x] = static_cast<uint8_t>(std::clamp(s, 16.0, 235.0));
    }
    for (int j = 0; j < cw; ++j) {
      f.u[static_cast<size_t>(r) * cw + j] = static_cast<uint8_t>(128 + 40 * std::sin(j * 0.02) + ((j / 45) % 2) * 20);
      f.v[static_cast<size_t>(r) * cw + j] = static_cast<uint8_t>(128 + 30 * std::cos(r * 0.03 + j * 0.01));
    }
  }
  return f;
}

// Packed U Y0 V Y1 pixels of a full-width decode.
struct Decode {
  std::vector<uint8_t> pixels;
  unsigned short width = 0;
  unsigned short height = 0;
  bool ok = false;
};

Decode DecodeAt(const std::vector<uint8_t>& stream, int fieldHeight, int requestWidth, int requestHeight) {
  Decode d;
  d.pixels.assign(static_cast<size_t>(2) * requestWidth * (2 * fieldHeight + 20), 0);
  std::vector<uint8_t> src = stream;
  d.width = static_cast<unsigned short>(requestWidth);
  d.height = static_cast<unsigned short>(requestHeight);
  Engine engine;
  d.ok = engine.Decompress(src.data(), src.size(), 720, static_cast<unsigned short>(fieldHeight), d.pixels.data(),
                           &d.width, &d.height, false) != nullptr;
  return d;
}

double LumaPsnr(const Field& f, const Decode& d) {
  double e = 0;
  for (int r = 0; r < f.height; ++r)
    for (int x = 0; x < f.width; ++x) {
      const double diff = d.pixels[static_cast<size_t>(r) * 2 * f.width + 2 * x + 1] -
                          f.y[static_cast<size_t>(r) * f.width + x];
      e += diff * diff;
    }
  return e == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * f.width * f.height / e);
}

EncodedImage EncodeOrFail(const Field& f, const EncoderSettings& s) {
  Encoder encoder;
  EncodedImage image;
  EXPECT_TRUE(encoder.Encode(f.view(), s, &image)) << encoder.error();
  return image;
}

EncoderSettings AtBitsPerPixel(double bpp) {
  EncoderSettings s;
  s.bitsPerPixel = bpp;
  return s;
}

// ---------------------------------------------------------------------------
// Analysis.

class AnalysisLength : public ::testing::TestWithParam<int> {};

TEST_P(AnalysisLength, FloatSynthesisInvertsIt) {
  const int n = GetParam();
  std::mt19937 rng(n);
  std::vector<float> x(n), low(n), high(n + 1), y(n);
  for (float& v : x) v = static_cast<float>(static_cast<int>(rng() % 16001) - 8000);
  Analyze97(x.data(), n, low.data(), high.data());
  Synthesize97(low.data(), high.data(), n, y.data());
  for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], x[i], 0.01) << "n " << n << " sample " << i;
}

// The engine's fixed-point synthesis of the rounded analysis gives the
// samples back up to its own rounding (a fraction of an 8-bit level, which
// is 64 units).
TEST_P(AnalysisLength, EngineSynthesisInvertsIt) {
  const int n = GetParam();
  if (n < 2) GTEST_SKIP();
  std::mt19937 rng(1000 + n);
  std::vector<float> x(n), low(n), high(n + 1);
  for (float& v : x) v = static_cast<float>(static_cast<int>(rng() % 16001) - 8000);
  Analyze97(x.data(), n, low.data(), high.data());
  std::vector<int16_t> in((n + 2 * kSynthesisExtension) * kSynthesisLanes), out(n * kSynthesisLanes);
  for (int i = -kSynthesisExtension; i < n + kSynthesisExtension; ++i) {
    const int k = MirrorIndex(i, n);
    const float v = k % 2 == 0 ? low[k / 2] : high[k / 2];
    for (int l = 0; l < kSynthesisLanes; ++l)
      in[(i + kSynthesisExtension) * kSynthesisLanes + l] = static_cast<int16_t>(std::lround(v));
  }
  Synth97Lanes4_C(in.data(), n, out.data());
  for (int i = 0; i < n; ++i) EXPECT_NEAR(out[i * kSynthesisLanes], x[i], 24) << "n " << n << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Lengths, AnalysisLength, ::testing::Values(1, 2, 3, 5, 8, 23, 45, 144, 243, 360, 720));

// A constant analyses to the same constant in the low band and zeros in
// every high band (the engine's low band keeps the picture's amplitude).
TEST(Analysis, ConstantGoesToTheLowBandUnchanged) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<float> picture(720 * 288, 1000.0f);
  BandCoefficients bands;
  AnalyzeComponent(g, 0, picture.data(), 720, bands);
  for (int k = 0; k < 14; ++k) {
    const int band = 3 * k;
    ASSERT_EQ(bands[band].size(), g.bands[band].count()) << "band " << band;
    for (float c : bands[band]) ASSERT_NEAR(c, band == 39 ? 1000.0f : 0.0f, 0.05f) << "band " << band;
  }
}

TEST(Analysis, ComponentRoundTripInFloat) {
  for (int height : {288, 243}) {
    const Geometry g = ComputeGeometry(720, height, 0);
    for (int c = 0; c < 3; ++c) {
      const int w = g.componentWidth(c);
      std::mt19937 rng(c + height);
      std::vector<float> picture(static_cast<size_t>(w) * height), back(picture.size());
      for (float& v : picture) v = static_cast<float>(static_cast<int>(rng() % 16001) - 8000);
      BandCoefficients bands;
      AnalyzeComponent(g, c, picture.data(), w, bands);
      SynthesizeComponent(g, c, bands, back.data(), w);
      double worst = 0;
      for (size_t i = 0; i < picture.size(); ++i) worst = std::max(worst, double(std::fabs(back[i] - picture[i])));
      EXPECT_LT(worst, 0.05) << "height " << height << " component " << c;
    }
  }
}

// With the finest steps the whole chain (analysis, quantiser, key stream,
// the engine's decode) keeps the picture within its fixed-point rounding.
TEST(Analysis, UnquantisedRoundTripThroughTheEngine) {
  for (int height : {288, 243}) {
    const Field f = MakeField(height, 7);
    const EncodedImage image = EncodeOrFail(f, AtBitsPerPixel(24));
    const Decode d = DecodeAt(image.stream, height, 720, height);
    ASSERT_TRUE(d.ok);
    EXPECT_GT(LumaPsnr(f, d), 52.0) << "height " << height;
  }
}

// ---------------------------------------------------------------------------
// Quantisers.

// The encoder's model of the dequantisation is the engine's: high bands by
// (q + 2) >> 2 with 16-bit wrapping, low bands x * q / 4 toward zero.
TEST(Quantiser, DequantisationMatchesTheEngine) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 2000; ++trial) {
    const uint16_t q = static_cast<uint16_t>(rng() % 70000);
    const int16_t x = static_cast<int16_t>(static_cast<int>(rng() % 2001) - 1000);
    int16_t low = x;
    DequantiseLowBand(&low, 1, 1, 1, q);
    EXPECT_EQ(DequantisedCoefficient(39, q, x), low) << "q " << q << " x " << x;
    EXPECT_EQ(DequantisedCoefficient(3, q, x),
              static_cast<int16_t>(static_cast<uint16_t>(x * HighBandMultiplier(q))))
        << "q " << q << " x " << x;
  }
}

struct QuantiserCase {
  int band;
  double step;
  double maxAbs;
  uint16_t q;        // expected quantiser
  int limit;         // expected largest |x|
};

class QuantiserChoice : public ::testing::TestWithParam<QuantiserCase> {};

TEST_P(QuantiserChoice, StepLimitAndMeaning) {
  const QuantiserCase c = GetParam();
  const BandQuantiser bq = ChooseBandQuantiser(c.band, c.step, c.maxAbs);
  EXPECT_EQ(bq.q, c.q);
  EXPECT_EQ(bq.limit, c.limit);
  // The largest coefficient lands within the limit, so nothing is clipped
  // by the alphabet, and its reconstruction fits 16 bits.
  const float big = static_cast<float>(c.maxAbs);
  int16_t x = 0;
  QuantiseBand(&big, 1, bq, 0.5, &x);
  EXPECT_LE(std::abs(x), bq.limit);
  EXPECT_NEAR(DequantisedCoefficient(c.band, bq.q, x), c.maxAbs, bq.step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuantiserChoice,
    ::testing::Values(
        // High bands: q = 4m, m rounded; fine bands hold 8736, coarse 32767 / m.
        QuantiserCase{3, 10.4, 1000, 40, 3276},                  // 3276 * 10 fits 16 bits
        QuantiserCase{0, 0.2, 100, 4, kFineValueLimit},          // step below 1: m = 1
        QuantiserCase{0, 1, 30000, 16, 8191},                    // raised to m = 4 so 30000 fits the fine alphabet
        QuantiserCase{30, 1, 32000, 4, 32767},                   // coarse alphabet: no raise
        QuantiserCase{30, 100000, 10, 65532, 2},                 // m capped at 16383
        // Low bands: q = 4 * step rounded, x * q / 4 within 16 bits.
        QuantiserCase{39, 2.6, 8000, 10, 13106},
        QuantiserCase{40, 0.01, 8000, 1, kCoarseValueLimit}));

TEST(Quantiser, ClampsToTheLimitAndUsesTheDeadZone) {
  BandQuantiser bq;
  bq.q = 40;
  bq.step = 10;
  bq.limit = 5;
  const float in[] = {0, 4.9f, 6.0f, -6.0f, 14.9f, 15.0f, -1000.0f, 1000.0f};
  int16_t out[8];
  QuantiseBand(in, 8, bq, 0.4, out);
  const int16_t expected[] = {0, 0, 1, -1, 1, 1, -5, 5};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]) << "input " << in[i];
}

// ---------------------------------------------------------------------------
// The key stream.

TEST(EncoderStream, Band0IsCodedWithTheFineAlphabet) {
  const Field f = MakeField(288, 11);
  const EncodedImage image = EncodeOrFail(f, AtBitsPerPixel(2));
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize + 8);
  BitReader r(image.stream.data(), image.stream.size());
  ASSERT_TRUE(ReadStreamHeader(r));
  uint16_t quant[kBandCount] = {};
  std::vector<SegmentReport> reports;
  const BandTargets targets = PackedTargets(g, WorkBase(work.data()));
  ReadKeySegments(r, g, targets, KeyReadOptions{}, quant, &reports);
  ASSERT_EQ(reports.size(), static_cast<size_t>(kBandCount));
  for (const SegmentReport& s : reports) {
    EXPECT_EQ(s.fault, Fault::kNone) << "band " << s.band;
    EXPECT_TRUE(s.decoded) << "band " << s.band;
    EXPECT_EQ(s.type, KeySegmentType(s.band)) << "band " << s.band;
    EXPECT_EQ(s.quant, image.quant[s.band]) << "band " << s.band;
  }
  EXPECT_EQ(reports[30].band, 0);
  EXPECT_EQ(reports[30].type, kSegmentFineLuma);
  // Band 0 carries detail: many nonzero coefficients.
  size_t nonzero = 0;
  for (size_t i = 0; i < g.bands[0].count(); ++i) nonzero += targets.at[0][i] != 0;
  EXPECT_GT(nonzero, g.bands[0].count() / 20);
  EXPECT_EQ(r.bytesUsed(), image.stream.size());
  // The header's marker and one before each segment but the first.
  int markers = 0;
  for (size_t p = 0; p < r.sizeWords(); ++p) markers += r.isMarkerAt(p);
  EXPECT_EQ(markers, kBandCount);
}

// Item data never forms a marker word: no item is all 1 bits, and the
// longest run of 1 bits an item can end with plus the longest one an item
// can start with stays below 32 (checked over every code and every field
// value a key stream can carry).
TEST(EncoderStream, ItemDataNeverFormsAMarkerWord) {
  struct Field {
    int symbol;
    int bits;
    uint32_t largest;  // largest field value written
  };
  const std::vector<Field> coarse = {{2, 4, 15}, {3, 8, 255}, {4, 12, 4095}, {0, 8, 255}, {1, 12, 4095},
                                     {128, 16, 65535}};
  // Runs 18490 + e are flushed at 65535 zeros: e <= 47045.
  const std::vector<Field> fine = {{250, 1, 1},     {249, 2, 3},     {248, 3, 7},    {247, 4, 15},
                                   {246, 5, 31},    {245, 6, 63},    {244, 7, 127},  {243, 8, 255},
                                   {242, 9, 511},   {241, 10, 1023}, {240, 14, 16383}, {239, 16, 47045},
                                   {255, 10, 1023}, {254, 14, 16383}};
  auto ones = [](uint64_t v, int length, bool fromTop) {
    int n = 0;
    for (int i = 0; i < length && ((v >> (fromTop ? length - 1 - i : i)) & 1); ++i) ++n;
    return n;
  };
  auto longestRun = [](uint64_t v, int length) {
    int best = 0, run = 0;
    for (int i = 0; i < length; ++i) {
      run = ((v >> i) & 1) ? run + 1 : 0;
      best = std::max(best, run);
    }
    return best;
  };
  const struct {
    TableId table;
    const std::vector<Field>* fields;
  } tables[] = {{TableId::kA, &coarse}, {TableId::kB, &fine}, {TableId::kC, &fine}};
  for (const auto& t : tables) {
    const CodeTable& c = GetCodeTable(t.table);
    int lead = 0, trail = 0, inside = 0;
    for (int s = 0; s < 256; ++s) {
      if (c.length[s] == 0 || s == 253) continue;
      const Field* field = nullptr;
      for (const Field& f : *t.fields)
        if (f.symbol == s) field = &f;
      const int bits = field ? field->bits : 0;
      const uint32_t largest = field ? field->largest : 0;
      for (uint32_t e = 0; e <= largest; ++e) {
        const int length = c.length[s] + bits;
        const uint64_t item = (uint64_t{c.code[s]} << bits) | e;
        ASSERT_LT(ones(item, length, true), length) << "an all-ones item, symbol " << s;
        lead = std::max(lead, ones(item, length, true));
        trail = std::max(trail, ones(item, length, false));
        inside = std::max(inside, longestRun(item, length));
      }
    }
    EXPECT_LT(trail + lead, 32) << "table " << static_cast<int>(t.table);
    EXPECT_LT(inside, 32) << "table " << static_cast<int>(t.table);
  }
}

TEST(EncoderStream, RefusesValuesBeyondTheAlphabet) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  QuantisedBands bands;
  std::array<uint16_t, kBandCount> quant;
  quant.fill(4);
  bands[3].assign(g.bands[3].count(), 0);
  bands[3][5] = kFineValueLimit + 1;
  std::vector<uint8_t> out;
  EXPECT_FALSE(WriteEncoderKeyStream(g, bands, quant, out).ok);
}

// ---------------------------------------------------------------------------
// Bit counts and rate-distortion choices.

// Bits the band writer puts out for a band (the writer starts word-aligned).
uint64_t WrittenBits(const BandCoding& coding, const std::vector<int16_t>& values) {
  std::vector<uint8_t> buffer(values.size() * 8 + 64);
  BitWriter w(buffer.data(), buffer.size());
  EXPECT_TRUE(WriteBandItems(w, coding, values.data(), static_cast<int>(values.size()), 1,
                             static_cast<ptrdiff_t>(values.size())));
  return static_cast<uint64_t>(w.wordsWritten()) * 32 + static_cast<uint64_t>(w.pendingBits());
}

struct RateCase {
  const char* what;
  int band;          // the key coding of this band
  size_t count;
  double density;    // share of nonzero values
  int largest;       // largest magnitude
};

class ItemRateCount : public ::testing::TestWithParam<RateCase> {};

// The counted bits are the written bits, whatever the mix of runs (short,
// escaped, chunked at 4372 or flushed at 65535) and values (direct or
// escaped).
TEST_P(ItemRateCount, EqualsTheWriter) {
  const RateCase c = GetParam();
  const uint32_t seed = static_cast<uint32_t>(c.band * 7919 + c.count);
  std::mt19937 rng(seed);
  std::vector<int16_t> values(c.count, 0);
  std::uniform_real_distribution<double> u(0, 1);
  for (int16_t& v : values)
    if (u(rng) < c.density) {
      const int m = 1 + static_cast<int>(std::pow(u(rng), 3) * c.largest);
      v = static_cast<int16_t>(rng() % 2 ? m : -m);
    }
  EXPECT_EQ(KeyItemRate(c.band).bandBits(values.data(), values.size()),
            WrittenBits(KeyBandCoding(c.band), values))
      << c.what << " (seed " << seed << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ItemRateCount,
    ::testing::Values(RateCase{"fine luma, dense", 0, 5000, 0.6, 40}, RateCase{"fine luma, escapes", 0, 5000, 0.3, 8736},
                      RateCase{"fine luma, long runs", 0, 300000, 0.00002, 20},
                      RateCase{"fine luma, all zero", 0, 103680, 0, 1},
                      RateCase{"fine chroma", 1, 20000, 0.05, 600}, RateCase{"coarse, dense", 30, 5000, 0.7, 200},
                      RateCase{"coarse, escapes", 39, 4000, 0.9, 32767},
                      RateCase{"coarse, chunked runs", 33, 60000, 0.0001, 100}));

TEST(RdoQuantiser, NoLambdaRoundsToNearest) {
  std::mt19937 rng(17);
  std::vector<float> c(3000);
  for (float& x : c) x = static_cast<float>(static_cast<int>(rng() % 4001) - 2000) / 3.0f;
  for (int band : {3, 30, 39}) {
    const BandQuantiser bq = ChooseBandQuantiser(band, 7, 700);
    std::vector<int16_t> rdo(c.size()), plain(c.size());
    RdoQuantiseBand(band, c.data(), c.size(), bq, KeyItemRate(band), 0, rdo.data());
    QuantiseBand(c.data(), c.size(), bq, 0.5, plain.data());
    EXPECT_EQ(rdo, plain) << "band " << band;
  }
}

// With a lambda, the choice never costs more (error + lambda * bits) than
// rounding to nearest, its bits are the written ones, and its error is the
// error of its values.
TEST(RdoQuantiser, CostsNoMoreThanRounding) {
  for (int band : {0, 4, 30, 39}) {
    std::mt19937 rng(band + 3);
    std::vector<float> c(20000);
    std::uniform_real_distribution<double> u(0, 1);
    for (float& x : c) x = u(rng) < 0.2 ? static_cast<float>((u(rng) - 0.5) * 3000 * std::pow(u(rng), 4)) : 0.0f;
    const BandQuantiser bq = ChooseBandQuantiser(band, 40, 3000);
    const ItemRate& rate = KeyItemRate(band);
    const double lambda = 0.1 * bq.step * bq.step;
    std::vector<int16_t> rdo(c.size()), plain(c.size());
    const BandRdoResult r = RdoQuantiseBand(band, c.data(), c.size(), bq, rate, lambda, rdo.data());
    const BandRdoResult p = RdoQuantiseBand(band, c.data(), c.size(), bq, rate, 0, plain.data());
    EXPECT_LE(r.squaredError + lambda * r.bits, p.squaredError + lambda * p.bits) << "band " << band;
    EXPECT_LT(r.bits, p.bits) << "band " << band;
    EXPECT_EQ(r.bits, WrittenBits(KeyBandCoding(band), rdo)) << "band " << band;
    double error = 0;
    for (size_t i = 0; i < c.size(); ++i)
      error += std::pow(c[i] - DequantisedCoefficient(band, bq.q, rdo[i]), 2);
    EXPECT_NEAR(r.squaredError, error, 1e-6 * error + 1e-6) << "band " << band;
  }
}

// A lone small value in a long run costs two run codes and its own; it goes.
// A value worth its bits, and a small one beside it whose saving pays for
// its own code, stay.
TEST(RdoQuantiser, ZeroesIsolatedSmallValues) {
  BandQuantiser bq = ChooseBandQuantiser(0, 100, 10000);
  std::vector<float> c(400, 0.0f);
  c[100] = 60;     // rounds to 1, alone in 300 zeros
  c[250] = 5000;   // 50 steps
  c[251] = 80;     // next to a kept value: no run to join, its error saving pays its 2 bits
  std::vector<int16_t> out(c.size());
  RdoQuantiseBand(0, c.data(), c.size(), bq, KeyItemRate(0), 0.1155 * 100 * 100, out.data());
  EXPECT_EQ(out[100], 0);
  EXPECT_EQ(out[250], 50);
  EXPECT_EQ(out[251], 1);
}

// The allocator's counted size is the written stream's size, a choice for a
// size fits it, and a larger lambda gives fewer bytes and more error.
TEST(BandAllocation, CountedSizeIsTheStreamSize) {
  const Field f = MakeField(288, 5);
  const Geometry g = ComputeGeometry(720, 288, 0);
  BandCoefficients bands;
  const std::array<const std::vector<uint8_t>*, 3> planes{&f.y, &f.u, &f.v};
  for (int c = 0; c < 3; ++c) {
    const int w = g.componentWidth(c);
    std::vector<float> picture(static_cast<size_t>(w) * 288);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = ((*planes[c])[i] - 128) * 64.0f + 32;
    AnalyzeComponent(g, c, picture.data(), w, bands);
  }
  AllocationInput in;
  in.geometry = &g;
  in.bands = &bands;
  in.gain = BandSynthesisGains(g);
  for (int b = 0; b < kBandCount; ++b) {
    in.weight[b] = b % 3 == 0 ? 1.0 : 0.5;
    for (float x : bands[b]) in.maxAbs[b] = std::max(in.maxAbs[b], static_cast<double>(std::fabs(x)));
  }
  const double centre = LambdaOfStep(640);
  const BandAllocator allocator(in, centre);
  size_t lastBytes = SIZE_MAX;
  double lastDistortion = -1;
  for (double factor : {0.1, 0.5, 1.0, 4.0}) {
    const BandAllocator::Choice choice = allocator.Choose(centre * factor);
    QuantisedBands q;
    allocator.Quantise(choice, q);
    std::vector<uint8_t> stream;
    ASSERT_TRUE(WriteEncoderKeyStream(g, q, choice.quant, stream).ok);
    EXPECT_EQ(stream.size(), choice.bytes) << "lambda factor " << factor;
    EXPECT_LE(choice.bytes, lastBytes) << "lambda factor " << factor;
    EXPECT_GE(choice.distortion, lastDistortion) << "lambda factor " << factor;
    lastBytes = choice.bytes;
    lastDistortion = choice.distortion;
  }
  const size_t target = allocator.Choose(centre).bytes + 1000;
  const BandAllocator::Choice fit = allocator.ChooseForSize(target);
  EXPECT_LE(fit.bytes, target);
  EXPECT_GT(fit.bytes, target - 1500);
}

// ---------------------------------------------------------------------------
// Rate control and quality.

class RateTarget : public ::testing::TestWithParam<double> {};

TEST_P(RateTarget, LargestImageWithinTheTarget) {
  const double bpp = GetParam();
  const Field f = MakeField(288, 3);
  const EncodedImage image = EncodeOrFail(f, AtBitsPerPixel(bpp));
  const double target = bpp * 720 * 288 / 8;
  EXPECT_TRUE(image.targetMet);
  EXPECT_LE(image.stream.size(), target);
  EXPECT_GE(image.stream.size(), 0.97 * target);
  EXPECT_EQ(image.stream.size() % 4, 0u);
}

INSTANTIATE_TEST_SUITE_P(BitsPerPixel, RateTarget, ::testing::Values(0.5, 1.0, 1.5, 3.0));

TEST(RateControl, TargetBelowTheSmallestImageIsReported) {
  const Field f = MakeField(288, 3);
  const EncodedImage image = EncodeOrFail(f, AtBitsPerPixel(0.01));
  EXPECT_FALSE(image.targetMet);
  EXPECT_GT(image.stream.size(), 0.01 * 720 * 288 / 8);
  EXPECT_TRUE(DecodeAt(image.stream, 288, 720, 288).ok);
}

TEST(RateControl, HigherQualityIsLargerAndCloser) {
  const Field f = MakeField(288, 9);
  size_t lastBytes = 0;
  double lastPsnr = 0;
  for (int quality : {10, 40, 70, 95}) {
    EncoderSettings s;
    s.quality = quality;
    const EncodedImage image = EncodeOrFail(f, s);
    const Decode d = DecodeAt(image.stream, 288, 720, 288);
    ASSERT_TRUE(d.ok);
    const double psnr = LumaPsnr(f, d);
    EXPECT_GT(image.stream.size(), lastBytes) << "quality " << quality;
    EXPECT_GT(psnr, lastPsnr) << "quality " << quality;
    lastBytes = image.stream.size();
    lastPsnr = psnr;
  }
}

// ---------------------------------------------------------------------------
// Decodes at every scale.

struct ScaleCase {
  int fieldHeight;
  int requestWidth;
  int requestHeight;
  int outWidth;
  int outHeight;
};

class EveryScale : public ::testing::TestWithParam<ScaleCase> {};

// Each scale's picture is the field reduced: compared with the field
// averaged over blocks of the scale's size, it stays close.
TEST_P(EveryScale, DecodesToTheReducedPicture) {
  const ScaleCase c = GetParam();
  const Field f = MakeField(c.fieldHeight, 21);
  const EncodedImage image = EncodeOrFail(f, AtBitsPerPixel(1.5));
  const Decode d = DecodeAt(image.stream, c.fieldHeight, c.requestWidth, c.requestHeight);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, c.outWidth);
  EXPECT_EQ(d.height, c.outHeight);
  const int fx = 720 / c.outWidth;
  const int fy = c.outHeight >= c.fieldHeight ? 1 : (c.fieldHeight + c.outHeight - 1) / c.outHeight;
  double e = 0;
  int n = 0;
  for (int r = 0; r + 1 < c.outHeight && (r + 1) * fy <= c.fieldHeight; ++r) {
    for (int x = 0; x < c.outWidth; ++x) {
      double sum = 0;
      for (int dy = 0; dy < fy; ++dy)
        for (int dx = 0; dx < fx; ++dx) sum += f.y[static_cast<size_t>(r * fy + dy) * 720 + x * fx + dx];
      const double diff = d.pixels[static_cast<size_t>(r) * 2 * c.requestWidth + 2 * x + 1] - sum / (fx * fy);
      e += diff * diff;
      ++n;
    }
  }
  ASSERT_GT(n, 0);
  EXPECT_GT(10 * std::log10(255.0 * 255.0 * n / e), 24.0);
}

INSTANTIATE_TEST_SUITE_P(Scales, EveryScale,
                         ::testing::Values(ScaleCase{288, 720, 288, 720, 288}, ScaleCase{288, 360, 288, 360, 288},
                                           ScaleCase{288, 176, 144, 176, 144}, ScaleCase{288, 88, 72, 88, 72},
                                           ScaleCase{243, 720, 243, 720, 243}, ScaleCase{243, 360, 243, 360, 243},
                                           ScaleCase{243, 176, 122, 176, 122}, ScaleCase{243, 88, 61, 88, 61}));

// ---------------------------------------------------------------------------
// Refusals.

TEST(Encoder, RefusesBadFieldsAndSettings) {
  const Field good = MakeField(288, 1);
  struct Case {
    const char* what;
    EncoderField field;
    EncoderSettings settings;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto change) {
    Case c{what, good.view(), EncoderSettings{}};
    change(c.field, c.settings);
    cases.push_back(c);
  };
  add("width 704", [](EncoderField& f, EncoderSettings&) { f.width = 704; });
  add("height 576", [](EncoderField& f, EncoderSettings&) { f.height = 576; });
  add("no U plane", [](EncoderField& f, EncoderSettings&) { f.u = nullptr; });
  add("short stride", [](EncoderField& f, EncoderSettings&) { f.yStride = 100; });
  add("quality 0", [](EncoderField&, EncoderSettings& s) { s.quality = 0; });
  add("quality 101", [](EncoderField&, EncoderSettings& s) { s.quality = 101; });
  add("negative bpp", [](EncoderField&, EncoderSettings& s) { s.bitsPerPixel = -1; });
  add("NaN bpp", [](EncoderField&, EncoderSettings& s) { s.bitsPerPixel = std::nan(""); });
  for (const Case& c : cases) {
    Encoder encoder;
    EncodedImage image;
    EXPECT_FALSE(encoder.Encode(c.field, c.settings, &image)) << c.what;
    EXPECT_FALSE(encoder.error().empty()) << c.what;
  }
  Encoder encoder;
  EXPECT_FALSE(encoder.Encode(good.view(), EncoderSettings{}, nullptr));
}

// ---------------------------------------------------------------------------
// Picture files read by the tool.

std::string SourceDir() {
  const char* dir = std::getenv("BRANTEL_SOURCE_DIR");
  return dir ? dir : ".";
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(PictureFiles, BundledPhotographEncodesAtTheTarget) {
  brantel::tool::YuvField field;
  std::string error;
  ASSERT_TRUE(brantel::tool::ReadPictureField(SourceDir() + "/tests/fixtures/pictures/astronaut.png", {}, &field,
                                              &error))
      << error;
  ASSERT_EQ(field.width, 720);
  ASSERT_EQ(field.height, 288);
  EncoderField view;
  view.y = field.y.data();
  view.yStride = 720;
  view.u = field.u.data();
  view.uStride = 360;
  view.v = field.v.data();
  view.vStride = 360;
  Encoder encoder;
  EncodedImage image;
  ASSERT_TRUE(encoder.Encode(view, AtBitsPerPixel(1.5), &image)) << encoder.error();
  EXPECT_LE(image.stream.size(), 38880u);
  EXPECT_GE(image.stream.size(), 37700u);
  // The rate-distortion choice reaches 41.68 dB here; the plain rule of one
  // step per band by its synthesis gain reached 41.34 dB.
  Field f;
  f.y = field.y;
  f.u = field.u;
  f.v = field.v;
  const Decode d = DecodeAt(image.stream, 288, 720, 288);
  ASSERT_TRUE(d.ok);
  EXPECT_GT(LumaPsnr(f, d), 41.5);
}

TEST(PictureFiles, FieldsOfEveryKindOfInput) {
  std::string uyvyField(720 * 288 * 2, '\0');
  for (size_t i = 0; i < uyvyField.size(); ++i) uyvyField[i] = static_cast<char>(i % 4 == 1 ? 200 : 90);
  std::string ppm = "P6\n# comment\n64 48\n255\n" + std::string(64 * 48 * 3, '\x50');
  std::string y4m = "YUV4MPEG2 W720 H576 F25:1 C422\nFRAME\n" + std::string(720 * 576 * 2, '\x70');
  struct Case {
    std::string name, bytes;
    bool ntsc;
    int height;
  } cases[] = {
      {"field.uyvy", uyvyField, false, 288},
      {"small.ppm", ppm, false, 288},
      {"small_ntsc.ppm", ppm, true, 243},
      {"frame.y4m", y4m, false, 288},
  };
  for (const Case& c : cases) {
    brantel::tool::FieldRequest request;
    request.ntsc = c.ntsc;
    brantel::tool::YuvField field;
    std::string error;
    ASSERT_TRUE(brantel::tool::ReadPictureField(WriteTemp(c.name, c.bytes), request, &field, &error))
        << c.name << ": " << error;
    EXPECT_EQ(field.width, 720) << c.name;
    EXPECT_EQ(field.height, c.height) << c.name;
    EXPECT_EQ(field.y.size(), static_cast<size_t>(720) * c.height) << c.name;
    EXPECT_EQ(field.u.size(), static_cast<size_t>(360) * c.height) << c.name;
  }
  // YUV input keeps its levels: the UYVY field comes back unchanged.
  brantel::tool::YuvField field;
  std::string error;
  ASSERT_TRUE(brantel::tool::ReadPictureField(WriteTemp("levels.uyvy", uyvyField), {}, &field, &error));
  EXPECT_EQ(field.y[100], 200);
  EXPECT_EQ(field.u[100], 90);
}

TEST(PictureFiles, BadFilesGiveClearErrors) {
  const std::string png = "\x89PNG\r\n\x1a\n";
  struct Case {
    std::string name, bytes, message;
  } cases[] = {
      {"truncated.png", png + std::string("\0\0\0\rIHDR", 8), "bad PNG file"},
      {"bad.ppm", "P6\n64 x\n255\n", "bad PPM header"},
      {"short.ppm", "P6\n64 48\n255\n" + std::string(100, 'a'), "PPM data ends early"},
      {"huge.ppm", "P6\n100000 100000\n255\n", "unsupported picture size"},
      {"noframe.y4m", "YUV4MPEG2 W720 H576 C422\n", "no frame"},
      {"short.y4m", "YUV4MPEG2 W720 H576 C422\nFRAME\n" + std::string(1000, 'a'), "ends early"},
      {"odd.y4m", "YUV4MPEG2 W720 H576 C411\nFRAME\n", "unsupported Y4M colour space"},
      {"deep.y4m", "YUV4MPEG2 W720 H576 C420p10\nFRAME\n", "unsupported Y4M colour space"},
      {"wrong.uyvy", std::string(1000, 'a'), "raw UYVY input must be"},
      {"text.txt", "hello", "not a PNG, PPM, Y4M or raw UYVY"},
  };
  for (const Case& c : cases) {
    brantel::tool::YuvField field;
    std::string error;
    EXPECT_FALSE(brantel::tool::ReadPictureField(WriteTemp(c.name, c.bytes), {}, &field, &error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
  brantel::tool::YuvField field;
  std::string error;
  EXPECT_FALSE(brantel::tool::ReadPictureField("/nonexistent/picture.png", {}, &field, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace brantel::ondrel
