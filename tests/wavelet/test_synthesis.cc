// The fixed-point CDF 9/7 synthesis: hand-worked values, the rounding and
// wrapping rules, the symmetric extension at odd lengths, line doubling and
// the in-place two-dimensional transform.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "checkasm.h"
#include "ondrel_core/geometry.h"
#include "synthesis.h"

namespace brantel::ondrel {
namespace {

// Synthesises one row: low samples and high samples (already multiplied).
std::vector<int16_t> SynthRow(const std::vector<int16_t>& low, const std::vector<int16_t>& high) {
  const int n = static_cast<int>(low.size() + high.size());
  std::vector<int16_t> row(low);
  row.resize(n + 1);
  std::vector<int16_t> highRow(high);
  highRow.resize(n + 1);
  std::vector<int16_t> out(n + 1, 0);
  std::vector<int16_t> scratch(SynthesisScratchBytes(n) / 2);
  SynthesizeRows(row.data(), 1, static_cast<int>(low.size()), highRow.data(), 1, static_cast<int>(high.size()),
                 out.data(), n + 1, 1, scratch.data(), SynthesisKernels{});
  out.resize(n);
  return out;
}

TEST(Synthesis, FlatLowBandHandWorked) {
  // Even: 4 * (hi(18270*100) + hi(-942*200)) = 4 * (27 - 3) = 96.
  // Odd:  4 * (hi(9687*200) + hi(-1494*200)) = 4 * (29 - 5) = 96.
  const std::vector<int16_t> out = SynthRow(std::vector<int16_t>(23, 100), std::vector<int16_t>(22, 0));
  ASSERT_EQ(out.size(), 45u);
  for (int16_t v : out) EXPECT_EQ(v, 96);
}

TEST(Synthesis, OddLengthMirrorsAboutTheLastSample) {
  // 45 samples from 23 low and 22 high; X[43] is high sample 21 and the
  // extension makes X[45] equal X[43], so even output 44 sees the pair
  // 2 * X[43]: 4 * -hi(8745 * 2000) = -4 * 266 = -1064 (not -4 * 133).
  std::vector<int16_t> high(22, 0);
  high[21] = 1000;
  const std::vector<int16_t> out = SynthRow(std::vector<int16_t>(23, 0), high);
  EXPECT_EQ(out[44], -1064);
  // Odd output 43: 4 * (hi(19757 * 1000) + hi(-2562 * (X[41] + X[45])))
  // = 4 * (301 - 40).
  EXPECT_EQ(out[43], 1044);
  // Even output 42: 4 * (-hi(8745 * (X[41] + X[43])) - hi(-552 * (X[39] + X[45])))
  // = 4 * (-133 + 9).
  EXPECT_EQ(out[42], -496);
}

TEST(Synthesis, SubtractsTheHighHalfOfMinus552) {
  // X[3] = 1 (high sample 1). Y[6] = -4 * hi(-552 * (X[3] + X[9])) = 4, where
  // adding hi(552 * 1) would give 0. Y[0] mirrors X[-3] = X[3]: the pair is 2.
  std::vector<int16_t> high(8, 0);
  high[1] = 1;
  const std::vector<int16_t> out = SynthRow(std::vector<int16_t>(8, 0), high);
  EXPECT_EQ(out[6], 4);
  EXPECT_EQ(out[0], 4);
  // Odd outputs around it: Y[1] sees X[-1]+X[3] at distance 2: hi(-2562*1) = -1.
  EXPECT_EQ(out[1], -4);
}

TEST(Synthesis, PairSumsWrapTo16Bits) {
  // Even output 2 with X[1] = X[3] = 20000: the pair wraps to -25536, so
  // -hi(8745 * -25536) = 3408 and Y[2] = 4 * 3408 = 13632.
  std::vector<int16_t> high(8, 20000);
  const std::vector<int16_t> out = SynthRow(std::vector<int16_t>(8, 0), high);
  // Y[2] also gets -hi(-552 * (X[-1] + X[5])) with the same wrapped pair:
  // hi(-552 * -25536) = 215, so 3408 - 215 = 3193, times 4 = 12772.
  EXPECT_EQ(out[2], 12772);
  // Odd output 3: hi(19757 * 20000) = 6029, hi(-2562 * -25536) = 998 and
  // hi(877 * -25536) = -342 from the wrapped pairs: 4 * 6685.
  EXPECT_EQ(out[3], 26740);
}

TEST(Synthesis, HighBandMultiplierWrapsProducts) {
  std::vector<int16_t> low(4, 0), high(4, 0), out(8, 0);
  high[0] = 20000;
  std::vector<int16_t> scratch(SynthesisScratchBytes(8) / 2);
  // m = (8 + 2) >> 2 = 2: 40000 wraps to -25536.
  SynthesizeRows(low.data(), 1, 4, high.data(), HighBandMultiplier(8), 4, out.data(), 0, 1, scratch.data(),
                 SynthesisKernels{});
  EXPECT_EQ(out[1], static_cast<int16_t>(4 * ((19757 * -25536 >> 16) + (-2562 * -25536 >> 16))));
}

TEST(Synthesis, ShortSequencesStayInside) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    const std::vector<int16_t> out = SynthRow(std::vector<int16_t>(n - n / 2, 100), std::vector<int16_t>(n / 2, 0));
    ASSERT_EQ(static_cast<int>(out.size()), n);
    if (n == 1) {
      EXPECT_EQ(out[0], 4 * ((18270 * 100 >> 16) - (8745 * 200 >> 16) + (-942 * 200 >> 16) - (-552 * 200 >> 16)));
    }
  }
  EXPECT_EQ(MirrorIndex(-4, 45), 4);
  EXPECT_EQ(MirrorIndex(48, 45), 40);
  EXPECT_EQ(MirrorIndex(-3, 2), 1);
  EXPECT_EQ(MirrorIndex(4, 1), 0);
}

int Hi(int p) { return p >> 16; }

TEST(Synthesis, LineDoublingEvenRowsFollowTheFieldFormula) {
  // A column of field rows L doubled with a zero high band: even rows are
  // 4 * (hi(18270 * L[k]) + hi(-942 * (L[k-1] + L[k+1]))), not copies.
  const int rows = 9;
  const int columns = 5;  // a partial group of lanes too
  std::mt19937 rng(7);
  std::vector<int16_t> plane(2 * rows * columns);
  std::vector<int16_t> field(rows * columns);
  for (int16_t& v : field) v = static_cast<int16_t>(rng() % 16000) - 8000;
  std::copy(field.begin(), field.end(), plane.begin());
  std::vector<int16_t> scratch(SynthesisScratchBytes(2 * rows) / 2);
  SynthesizeColumns(plane.data(), rows, nullptr, rows, plane.data(), columns, columns, scratch.data(),
                    SynthesisKernels{});
  for (int x = 0; x < columns; ++x) {
    // The doubled sequence mirrors about its first sample (X[-2] = X[2], so
    // L[-1] reads L[1]) and about its last, a zero high sample (X[2n] =
    // X[2n - 2], so L[n] reads L[n - 1]).
    auto L = [&](int k) {
      const int at = k < 0 ? -k : (k >= rows ? 2 * rows - 1 - k : k);
      return static_cast<int>(field[at * columns + x]);
    };
    for (int k = 0; k < rows; ++k) {
      const int pair = static_cast<int16_t>(static_cast<uint16_t>(L(k - 1) + L(k + 1)));
      const int expected = static_cast<int16_t>(static_cast<uint16_t>(4 * (Hi(18270 * L(k)) + Hi(-942 * pair))));
      EXPECT_EQ(plane[(2 * k) * columns + x], expected) << "x=" << x << " k=" << k;
    }
  }
}

TEST(Dequantisation, LowBandRoundsTowardZero) {
  int16_t v[] = {7, -7, 1, -1, 32767, -32768};
  DequantiseLowBand(v, 6, 6, 1, 6);
  EXPECT_EQ(v[0], 10);   // 42 / 4 = 10.5
  EXPECT_EQ(v[1], -10);  // -42 / 4 toward zero
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], -1);   // -6 / 4 = -1.5
  EXPECT_EQ(v[4], static_cast<int16_t>(static_cast<uint16_t>(32767 * 6 / 4)));
  EXPECT_EQ(v[5], static_cast<int16_t>(static_cast<uint16_t>(-32768 * 6 / 4)));
  EXPECT_EQ(HighBandMultiplier(0), 0);
  EXPECT_EQ(HighBandMultiplier(1), 0);
  EXPECT_EQ(HighBandMultiplier(2), 1);
  EXPECT_EQ(HighBandMultiplier(65535), 16384);
}

// The whole transform of a component in its Mallat plane against a plain
// out-of-place version built from single rows and columns in separate
// buffers: catches stride, placement and in-place mistakes.
std::vector<int16_t> ReferenceTransform(const Geometry& g, int c, const std::vector<int16_t>& plane,
                                        const uint16_t* quant, int* outW, int* outH) {
  const int stride = g.planeWidth[c];
  auto band = [&](int i) {
    const Band& b = g.bands[i];
    std::vector<int16_t> v(b.count());
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) v[y * b.width + x] = plane[(b.y + y) * stride + b.x + x];
    return v;
  };
  auto mul = [](std::vector<int16_t> v, int m) {
    for (int16_t& s : v) s = static_cast<int16_t>(static_cast<uint16_t>(s * m));
    return v;
  };
  auto rowsOf = [](const std::vector<int16_t>& lo, int lw, const std::vector<int16_t>& hi, int hw, int rows) {
    std::vector<int16_t> out;
    for (int r = 0; r < rows; ++r) {
      std::vector<int16_t> l(lo.begin() + r * lw, lo.begin() + (r + 1) * lw);
      std::vector<int16_t> h(hi.begin() + r * hw, hi.begin() + (r + 1) * hw);
      const std::vector<int16_t> y = SynthRow(l, h);
      out.insert(out.end(), y.begin(), y.end());
    }
    return out;
  };
  auto columnsOf = [](const std::vector<int16_t>& top, int th, const std::vector<int16_t>& bottom, int bh, int w) {
    std::vector<int16_t> out((th + bh) * w);
    for (int x = 0; x < w; ++x) {
      std::vector<int16_t> l(th), h(bh);
      for (int y = 0; y < th; ++y) l[y] = top[y * w + x];
      for (int y = 0; y < bh; ++y) h[y] = bottom[y * w + x];
      const std::vector<int16_t> col = SynthRow(l, h);
      for (int y = 0; y < th + bh; ++y) out[y * w + x] = col[y];
    }
    return out;
  };
  const Band& lowBand = g.bands[c + 39];
  std::vector<int16_t> low = band(c + 39);
  int cw = lowBand.width, ch = lowBand.height;
  DequantiseLowBand(low.data(), cw, cw, ch, quant[c + 39]);
  for (int level = 4; level >= std::max(g.scale, 1); --level) {
    const int hh = c + 3 * (3 * level - 2), hor = c + 3 * (3 * level - 1), ver = c + 3 * (3 * level);
    const int hw = g.bands[hor].width, vh = g.bands[ver].height;
    const std::vector<int16_t> top = rowsOf(low, cw, mul(band(hor), HighBandMultiplier(quant[hor])), hw, ch);
    const std::vector<int16_t> bottom = rowsOf(mul(band(ver), HighBandMultiplier(quant[ver])), cw,
                                               mul(band(hh), HighBandMultiplier(quant[hh])), hw, vh);
    low = columnsOf(top, ch, bottom, vh, cw + hw);
    cw += hw;
    ch += vh;
  }
  if (g.scale == 0) {
    low = rowsOf(low, cw, mul(band(c), HighBandMultiplier(quant[c])), g.bands[c].width, ch);
    cw += g.bands[c].width;
  }
  *outW = cw;
  *outH = ch;
  return low;
}

TEST(InverseTransform, MatchesAnOutOfPlaceReference) {
  std::mt19937 rng(1234);
  for (int height : {288, 243}) {
    for (int scale = 0; scale <= 3; ++scale) {
      for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(testing::Message() << "h=" << height << " s=" << scale << " c=" << c);
        const Geometry g = ComputeGeometry(720, height, scale);
        std::vector<int16_t> plane(static_cast<size_t>(g.planeWidth[c]) * g.planeHeight, 0);
        uint16_t quant[kBandCount];
        for (uint16_t& q : quant) q = static_cast<uint16_t>(rng() % 64);
        for (int i = c; i < kBandCount; i += 3) {
          const Band& b = g.bands[i];
          if (!b.present) continue;
          for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
              plane[(b.y + y) * g.planeWidth[c] + b.x + x] =
                  rng() % 3 ? 0 : static_cast<int16_t>(static_cast<int>(rng() % 2001) - 1000);
        }
        int refW = 0, refH = 0;
        const std::vector<int16_t> expected = ReferenceTransform(g, c, plane, quant, &refW, &refH);
        std::vector<int16_t> scratch(SynthesisScratchBytes(LongestSynthesis(g, false)) / 2);
        // In place (column strips copied to scratch), and through a level
        // buffer with level 0 done separately, as full decoding runs it.
        for (bool levelBuffer : {false, true}) {
          SCOPED_TRACE(levelBuffer ? "level buffer" : "in place");
          std::vector<int16_t> out(plane);
          int w = 0, h = 0;
          if (levelBuffer) {
            std::vector<int16_t> buffer(LevelBufferSamples(g));
            SynthesizeLevels(g, c, out.data(), quant, scratch.data(), SynthesisKernels{}, &w, &h, buffer.data());
            if (g.scale == 0) {
              const Band& b0 = g.bands[c];
              SynthesizeRows(out.data(), 1, w, out.data() + b0.x, HighBandMultiplier(quant[c]), b0.width, out.data(),
                             g.planeWidth[c], h, scratch.data(), SynthesisKernels{});
              w += b0.width;
            }
          } else {
            InverseTransformComponent(g, c, out.data(), quant, false, scratch.data(), SynthesisKernels{}, &w, &h);
          }
          ASSERT_EQ(w, refW);
          ASSERT_EQ(h, refH);
          int mismatches = 0;
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
              if (out[y * g.planeWidth[c] + x] != expected[y * w + x] && ++mismatches < 5)
                ADD_FAILURE() << "at " << x << "," << y;
          EXPECT_EQ(mismatches, 0);
        }
      }
    }
  }
}

// Samples biased to the wrapping edges: a quarter of them 0, 32767, -32768
// or small.
int16_t EdgeSample(checkasm::Rng& rng) {
  const int r = rng.Int(0, 15);
  return static_cast<int16_t>(r == 0 ? 0 : r == 1 ? 32767 : r == 2 ? -32768 : r == 3 ? rng.Int(-8, 8)
                                                                                    : rng.Int(-32768, 32767));
}

void FillSamples(checkasm::Rng& rng, checkasm::Buffer& b) {
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    const int16_t s = EdgeSample(rng);
    std::memcpy(b.data() + i, &s, 2);
  }
}

int16_t* Samples(checkasm::Buffer& b) { return reinterpret_cast<int16_t*>(b.data()); }

std::vector<int> SequenceLengths() {
  std::vector<int> lengths;
  for (int n : checkasm::EdgeWidths())
    if (n >= 1) lengths.push_back(n);
  for (int n : {6, 10, 11, 14, 18, 34, 35, 62, 66, 67, 576}) lengths.push_back(n);
  return lengths;
}

// The sequence X of n samples (low at even positions, high at odd ones)
// with its mirrored extension, X[-4] first, as the definition reads it.
std::vector<int16_t> Interleaved(const std::vector<int16_t>& low, const std::vector<int16_t>& high, int n) {
  std::vector<int16_t> x(n + 2 * kSynthesisExtension);
  for (int i = -kSynthesisExtension; i < n + kSynthesisExtension; ++i) {
    const int p = MirrorIndex(i, n);
    x[i + kSynthesisExtension] = p % 2 == 0 ? low[p / 2] : high[p / 2];
  }
  return x;
}

// The band form of the passes, with the mirrored ends they build, against
// the interleaved definition at every length (1 to 5 mirror more than
// once), on rows and on columns of every instruction set.
TEST(SynthesisKernels, BandFormMatchesTheInterleavedDefinition) {
  checkasm::Rng rng;
  std::vector<int> lengths = SequenceLengths();
  for (int n = 1; n <= 40; ++n) lengths.push_back(n);
  for (brantel::KernelIsa isa : checkasm::SupportedIsas()) {
    const SynthesisKernels& kernels = SynthesisKernelsFor(isa);
    SCOPED_TRACE(brantel::KernelIsaName(isa));
    for (int n : lengths) {
      SCOPED_TRACE(n);
      const int nLow = SynthesisPairs(n), nHigh = n / 2, lanes = 19;
      std::vector<int16_t> low(nLow * lanes), high(std::max(nHigh, 1) * lanes);
      for (int16_t& v : low) v = EdgeSample(rng);
      for (int16_t& v : high) v = EdgeSample(rng);
      // Column x of the band planes is sequence x; row pass on row 0.
      std::vector<int16_t> rowLow(nLow), rowHigh(nHigh + 1);
      for (int j = 0; j < nLow; ++j) rowLow[j] = low[j * lanes];
      for (int j = 0; j < nHigh; ++j) rowHigh[j] = high[j * lanes];
      std::vector<int16_t> expected(n);
      Synth97Interleaved_C(Interleaved(rowLow, rowHigh, n).data(), n, expected.data());

      // Scratch starts as junk: nothing may be read from it before written.
      std::vector<int16_t> scratch(SynthesisScratchBytes(n) / 2);
      for (int16_t& v : scratch) v = EdgeSample(rng);
      std::vector<int16_t> rowOut(n + 1, 0x5A5A);
      SynthesizeRows(rowLow.data(), 1, nLow, rowHigh.data(), 1, nHigh, rowOut.data(), 0, 1, scratch.data(), kernels);
      EXPECT_EQ(rowOut[n], 0x5A5A) << "row written past its end";
      rowOut.resize(n);
      EXPECT_EQ(rowOut, expected);

      // The same sequences down columns, planes with a shared stride.
      std::vector<int16_t> plane((n + nLow + nHigh) * lanes, 0);
      std::copy(low.begin(), low.end(), plane.begin());
      std::copy(high.begin(), high.begin() + nHigh * lanes, plane.begin() + nLow * lanes);
      std::vector<int16_t> columnsOut(n * lanes);
      SynthesizeColumns(plane.data(), nLow, plane.data() + nLow * lanes, nHigh, columnsOut.data(), lanes, lanes,
                        scratch.data(), kernels);
      for (int x = 0; x < lanes; ++x) {
        std::vector<int16_t> l(nLow), h(nHigh + 1), y(n);
        for (int j = 0; j < nLow; ++j) l[j] = low[j * lanes + x];
        for (int j = 0; j < nHigh; ++j) h[j] = high[j * lanes + x];
        Synth97Interleaved_C(Interleaved(l, h, n).data(), n, y.data());
        for (int i = 0; i < n; ++i) ASSERT_EQ(columnsOut[i * lanes + x], y[i]) << "column " << x << " row " << i;
      }
    }
  }
}

// Every instruction set's kernels against the plain references, bit for bit:
// rows at lengths around the vector sizes from unaligned starts, column
// blocks of awkward lane counts whose rows lie anywhere (as mirrored rows
// do), scaling, all with guarded output.
TEST(SynthesisKernels, RowsMatchThePlainReference) {
  checkasm::Rng rng;
  for (brantel::KernelIsa isa : checkasm::SupportedIsas()) {
    const SynthesisKernels& kernels = SynthesisKernelsFor(isa);
    SCOPED_TRACE(brantel::KernelIsaName(isa));
    for (int n : SequenceLengths()) {
      SCOPED_TRACE(n);
      const int span = SynthesisPairs(n) + 2 * kSynthesisExtension;
      checkasm::Buffer low(2 * span, 2 * (n % 3)), high(2 * span, 2 * (n % 5)), expected(2 * n),
          actual(2 * n, 2 * (n % 2));
      FillSamples(rng, low);
      FillSamples(rng, high);
      const int16_t* l = Samples(low) + kSynthesisExtension;
      const int16_t* h = Samples(high) + kSynthesisExtension;
      Synth97Row_C(l, h, n, Samples(expected));
      kernels.row(l, h, n, Samples(actual));
      EXPECT_TRUE(checkasm::SameBytes(expected, actual));
      EXPECT_TRUE(actual.CheckGuards());
    }
  }
}

TEST(SynthesisKernels, ColumnsMatchThePlainReference) {
  checkasm::Rng rng;
  for (brantel::KernelIsa isa : checkasm::SupportedIsas()) {
    const SynthesisKernels& kernels = SynthesisKernelsFor(isa);
    SCOPED_TRACE(brantel::KernelIsaName(isa));
    for (int rows : {1, 2, 3, 4, 5, 8, 9, 36, 73}) {
      for (int lanes : {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 64}) {
        SCOPED_TRACE(testing::Message() << "rows " << rows << " lanes " << lanes);
        // A pool of distinct input rows, 5 samples apart beyond the lanes,
        // from an odd start; the window's rows are picked at random from it.
        const int pool = 12, poolStride = lanes + 5;
        checkasm::Buffer input(2 * pool * poolStride, 2);
        FillSamples(rng, input);
        const int span = SynthesisPairs(rows) + 2 * kSynthesisExtension;
        std::vector<const int16_t*> low(span), high(span);
        for (auto* rowsOf : {&low, &high})
          for (const int16_t*& p : *rowsOf) p = Samples(input) + rng.Int(0, pool - 1) * poolStride;
        const int yStride = lanes + 3;
        checkasm::Buffer expected(2 * yStride * rows), actual(2 * yStride * rows, 4);
        FillSamples(rng, expected);
        std::memcpy(actual.data(), expected.data(), expected.size());  // gaps between rows must stay
        Synth97Columns_C(low.data() + kSynthesisExtension, high.data() + kSynthesisExtension, rows, lanes,
                         Samples(expected), yStride);
        kernels.columns(low.data() + kSynthesisExtension, high.data() + kSynthesisExtension, rows, lanes,
                        Samples(actual), yStride);
        EXPECT_TRUE(checkasm::SameBytes(expected, actual));
        EXPECT_TRUE(actual.CheckGuards());
      }
    }
  }
}

TEST(SynthesisKernels, ScalingMatchesThePlainReference) {
  checkasm::Rng rng;
  for (brantel::KernelIsa isa : checkasm::SupportedIsas()) {
    const SynthesisKernels& kernels = SynthesisKernelsFor(isa);
    SCOPED_TRACE(brantel::KernelIsaName(isa));
    for (int n : SequenceLengths()) {
      const int m = rng.Int(0, 16384);
      SCOPED_TRACE(testing::Message() << n << " samples, multiplier " << m);
      checkasm::Buffer src(2 * n, 6), expected(2 * n), actual(2 * n, 2);
      FillSamples(rng, src);
      ScaleSamples_C(Samples(src), m, n, Samples(expected));
      kernels.scale(Samples(src), m, n, Samples(actual));
      EXPECT_TRUE(checkasm::SameBytes(expected, actual));
      EXPECT_TRUE(actual.CheckGuards());
    }
  }
}

// The four-lane form is the same arithmetic as a row.
TEST(SynthesisKernels, FourLaneFormIsFourRows) {
  checkasm::Rng rng;
  const int n = 37;
  std::vector<int16_t> lanes((n + 2 * kSynthesisExtension) * kSynthesisLanes), out(n * kSynthesisLanes);
  for (int16_t& v : lanes) v = EdgeSample(rng);
  Synth97Lanes4_C(lanes.data(), n, out.data());
  for (int l = 0; l < kSynthesisLanes; ++l) {
    std::vector<int16_t> row(n + 2 * kSynthesisExtension), y(n);
    for (size_t i = 0; i < row.size(); ++i) row[i] = lanes[i * kSynthesisLanes + l];
    Synth97Interleaved_C(row.data(), n, y.data());
    for (int i = 0; i < n; ++i) ASSERT_EQ(out[i * kSynthesisLanes + l], y[i]) << "lane " << l << " position " << i;
  }
}

TEST(SynthesisKernels, WholeTransformAgreesAcrossInstructionSets) {
  const Geometry g = ComputeGeometry(720, 243, 0);
  std::mt19937 rng(99);
  std::vector<int16_t> source(static_cast<size_t>(g.planeWidth[1]) * g.planeHeight * 2);
  for (int16_t& v : source) v = static_cast<int16_t>(rng());
  uint16_t quant[kBandCount];
  for (uint16_t& q : quant) q = static_cast<uint16_t>(rng());
  std::vector<int16_t> scratch(SynthesisScratchBytes(LongestSynthesis(g, true)) / 2);
  std::vector<int16_t> reference;
  for (brantel::KernelIsa isa : checkasm::SupportedIsas()) {
    SCOPED_TRACE(brantel::KernelIsaName(isa));
    std::vector<int16_t> plane(source);
    InverseTransformComponent(g, 1, plane.data(), quant, true, scratch.data(), SynthesisKernelsFor(isa));
    if (reference.empty()) reference = plane;
    EXPECT_TRUE(plane == reference);
  }
}

}  // namespace
}  // namespace brantel::ondrel
