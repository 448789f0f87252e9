// Packed U Y0 V Y1 output: the plain and streaming chroma rules, clamping,
// the choice of rule by processor, byte order and row stride.
#include <gtest/gtest.h>
#include <winapi/cpu.h>

#include <random>
#include <vector>

#include "checkasm.h"
#include "ondrel_core/output.h"

namespace brantel::ondrel {
namespace {

struct SampleCase {
  int16_t sample;
  uint8_t luma;
  uint8_t plainChroma;
  uint8_t streamingChroma;
};

// Luma and plain chroma are the sample shifted right by 6, clamped to -128..127, plus 128. For
// example, -65 >> 6 = -2 gives 126. The streaming rule adds 31 before shifting only for negative
// chroma, so 63 still gives 128 on both rules.
TEST(OutputConversion, SampleBytesOnBothRules) {
  const SampleCase cases[] = {
      {0, 128, 128, 128},        // zero plane gives 128 everywhere
      {-32, 127, 127, 127},      // (-32 + 31) >> 6 = -1 on the streaming rule too
      {-31, 127, 127, 128},      // -31 >> 6 = -1 plain; (-31 + 31) >> 6 = 0 streaming
      {-1, 127, 127, 128},
      {-64, 127, 127, 127},      // (-64 + 31) >> 6 = -1
      {-65, 126, 126, 127},      // (-65 + 31) >> 6 = -1
      {-96, 126, 126, 126},      // (-96 + 31) >> 6 = -2
      {63, 128, 128, 128},
      {64, 129, 129, 129},       // positive chroma is the same on both rules
      {8191, 255, 255, 255},     // 127
      {8192, 255, 255, 255},     // clamped to 127
      {-8192, 0, 0, 0},          // -128
      {-8193, 0, 0, 0},          // clamped to -128
      {32767, 255, 255, 255},
      {-32768, 0, 0, 0},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.sample);
    EXPECT_EQ(LumaByte(c.sample), c.luma);
    EXPECT_EQ(ChromaByte(c.sample, ChromaRule::kPlain), c.plainChroma);
    EXPECT_EQ(ChromaByte(c.sample, ChromaRule::kStreaming), c.streamingChroma);
  }
}

// MMX alone selects the plain rule. Adding either SSE or the MMX extension selects streaming.
TEST(OutputConversion, ProcessorChoosesTheRule) {
  winapi::CpuFeatures plain;
  plain.mmx = true;
  EXPECT_EQ(ChromaRuleFor(plain), ChromaRule::kPlain);
  winapi::CpuFeatures sse = plain;
  sse.sse = true;
  EXPECT_EQ(ChromaRuleFor(sse), ChromaRule::kStreaming);
  winapi::CpuFeatures ext = plain;
  ext.mmxExt = true;
  EXPECT_EQ(ChromaRuleFor(ext), ChromaRule::kStreaming);
  // Masking the detected features with "plain" forces the plain rule. The unmasked line expects
  // the test processor to offer streaming.
  EXPECT_EQ(ChromaRuleFor(winapi::MaskCpuFeatures(winapi::DetectCpuFeatures(), "plain")), ChromaRule::kPlain);
  EXPECT_EQ(ChromaRuleFor(winapi::DetectCpuFeatures()), ChromaRule::kStreaming);
}


// Strides are wider than the row, so padding samples must be skipped. Each U and V sample at index
// j is shared by luma samples 2j and 2j + 1, giving 4 bytes per pair.
TEST(OutputConversion, PacksUY0VY1RowsWithTheGivenStride) {
  const int width = 8, height = 3, yStride = 12, uvStride = 7, dstStride = 40;
  std::vector<int16_t> y(yStride * height), u(uvStride * height), v(uvStride * height);
  // A fixed seed keeps runs repeatable. Samples in -10000..9999 pass both clamping limits of -8192
  // and 8191.
  std::mt19937 rng(3);
  for (auto* plane : {&y, &u, &v})
    for (int16_t& s : *plane) s = static_cast<int16_t>(static_cast<int>(rng() % 20000) - 10000);
  for (ChromaRule rule : {ChromaRule::kPlain, ChromaRule::kStreaming}) {
    const PictureOutput k = OutputFor(rule, OutputKernelsFor(brantel::KernelIsa::kPlain));
    std::vector<uint8_t> dst(dstStride * height, 0xEE);
    WritePackedPicture(y.data(), yStride, u.data(), v.data(), uvStride, width, height, dst.data(), dstStride, k);
    for (int r = 0; r < height; ++r) {
      for (int j = 0; j < width / 2; ++j) {
        const uint8_t* p = dst.data() + r * dstStride + 4 * j;
        EXPECT_EQ(p[0], ChromaByte(u[r * uvStride + j], rule));
        EXPECT_EQ(p[1], LumaByte(y[r * yStride + 2 * j]));
        EXPECT_EQ(p[2], ChromaByte(v[r * uvStride + j], rule));
        EXPECT_EQ(p[3], LumaByte(y[r * yStride + 2 * j + 1]));
      }
      // Only 2 * width bytes of each 40-byte row may change, so the 0xEE fill must survive past
      // them.
      for (int i = 2 * width; i < dstStride; ++i) EXPECT_EQ(dst[r * dstStride + i], 0xEE) << "row " << r;
    }
  }
}

// Every instruction set's row kernels against the plain ones, bit for bit:
// samples biased to the rounding and clamping edges, row lengths around the
// 8- and 16-pair blocks, rows starting at every alignment, guarded output.
TEST(OutputKernels, VectorRowsMatchThePlainRows) {
  checkasm::Rng rng;
  const OutputKernels& plain = OutputKernelsFor(brantel::KernelIsa::kPlain);
  // Without any vector instruction set, there is nothing to compare against the plain kernels.
  if (checkasm::SimdIsas().empty()) GTEST_SKIP() << "no vector kernels on this processor";
  auto sample = [&] {
    switch (rng.Int(0, 7)) {
      case 0: return rng.Int(-64, 64);          // around zero: the two rules differ here
      case 1: return rng.Int(8150, 8250);       // clamp at 127
      case 2: return rng.Int(-8250, -8150);     // clamp at -128
      case 3: return rng.Int(0, 1) ? 32767 : -32768;
      default: return rng.Int(-32768, 32767);
    }
  };
  std::vector<int> widths = checkasm::EdgeWidths();
  // 23, 24 and 25 straddle a block boundary, and 360 pairs is a full 720-sample row.
  for (int pairs : {23, 24, 25, 40, 48, 360}) widths.push_back(pairs);
  for (brantel::KernelIsa isa : checkasm::SimdIsas()) {
    const OutputKernels& k = OutputKernelsFor(isa);
    for (bool streaming : {false, true}) {
      SCOPED_TRACE(testing::Message() << brantel::KernelIsaName(isa) << (streaming ? " streaming" : " plain"));
      const PackUyvyRowFn reference = streaming ? plain.packStreaming : plain.packPlain;
      const PackUyvyRowFn optimised = streaming ? k.packStreaming : k.packPlain;
      for (int pairs : widths) {
        // Offsets misalign the output so that each start alignment is exercised.
        for (size_t offset : {size_t{0}, size_t{1}, size_t{4}, size_t{16}}) {
          SCOPED_TRACE(testing::Message() << pairs << " pairs, offset " << offset);
          std::vector<int16_t> y(2 * pairs + 1), u(pairs + 1), v(pairs + 1);
          for (auto* plane : {&y, &u, &v})
            for (int16_t& s : *plane) s = static_cast<int16_t>(sample());
          // The buffers hold 4 bytes per pair, and their guards catch writes outside that range.
          checkasm::Buffer expected(4 * pairs, offset), actual(4 * pairs, offset);
          reference(y.data(), u.data(), v.data(), expected.data(), pairs);
          optimised(y.data(), u.data(), v.data(), actual.data(), pairs);
          EXPECT_TRUE(checkasm::SameBytes(expected, actual));
          EXPECT_TRUE(actual.CheckGuards());
        }
      }
    }
  }
}

}  // namespace
}  // namespace brantel::ondrel
