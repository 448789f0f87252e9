// The perceptual rate model and ConvertWL2WL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "moving_pictures.h"
#include "quillet/wavelet_utils.h"
#include "rate_curves.h"
#include "rate_model.h"

namespace {

// Checks the first (index 0) and last (index 40) entries of bands 0, 21 and 39 in the type-1
// table.
TEST(RateCurves, TellingRowsOfTheTypeOneTable) {
  struct Row {
    int band;
    float start, end;
  } rows[] = {{0, 0.001026f, 18.62f}, {21, 0.03803f, 13.2f}, {39, 0.1502f, 16.76f}};
  for (const Row& r : rows) {
    EXPECT_FLOAT_EQ(brantel::quillet::RateCurveEntry(1, r.band, 0), r.start) << r.band;
    EXPECT_FLOAT_EQ(brantel::quillet::RateCurveEntry(1, r.band, 40), r.end) << r.band;
  }
}

// Covers all three types, all 42 bands and all 41 entries per curve. Each entry must be strictly
// greater than the one before it.
TEST(RateCurves, EveryCurveRisesWithTheIndex) {
  for (int type : {1, 2, 3})
    for (int b = 0; b < 42; ++b)
      for (int k = 1; k < 41; ++k)
        ASSERT_GT(brantel::quillet::RateCurveEntry(type, b, k), brantel::quillet::RateCurveEntry(type, b, k - 1))
            << "type " << type << " band " << b << " index " << k;
}

TEST(RateCurves, ReadingBetweenAndBeyondTheEntries) {
  const double e0 = brantel::quillet::RateCurveEntry(1, 5, 0), e1 = brantel::quillet::RateCurveEntry(1, 5, 1);
  const double e39 = brantel::quillet::RateCurveEntry(1, 5, 39), e40 = brantel::quillet::RateCurveEntry(1, 5, 40);
  // Fractional indices interpolate linearly between entries, so 0.5 gives the midpoint of entries
  // 0 and 1.
  EXPECT_DOUBLE_EQ(brantel::quillet::RateCurveAt(1, 5, 0.5), (e0 + e1) / 2);
  // Past index 40 the curve extends along its last segment: index 42 is e40 plus twice the step
  // from e39 to e40.
  EXPECT_DOUBLE_EQ(brantel::quillet::RateCurveAt(1, 5, 42), e40 + 2 * (e40 - e39));
  // Far below the table the rate reads 0.
  EXPECT_DOUBLE_EQ(brantel::quillet::RateCurveAt(1, 5, -1000), 0);
  EXPECT_DOUBLE_EQ(brantel::quillet::RateCurveAt(1, 5, 40), e40);
}

TEST(RateModel, BandStepsFromTheParameterArrays) {
  // Band 3 is luma level 1 high-high: A = 0.1, B = 350 * 1.3, K = 50.
  const brantel::quillet::BandSteps s3 = brantel::quillet::StepsOfBand(3);
  EXPECT_DOUBLE_EQ(s3.a, 0.1);
  EXPECT_DOUBLE_EQ(s3.b, 350 * 1.3);
  EXPECT_DOUBLE_EQ(s3.clip, 50);
  // Band 40 is the U low band: B = 3 * 1.2, K = 5.
  const brantel::quillet::BandSteps s40 = brantel::quillet::StepsOfBand(40);
  EXPECT_DOUBLE_EQ(s40.b, 3 * 1.2);
  EXPECT_DOUBLE_EQ(s40.clip, 5);
  // Band 2 is V level 0 (orientation factor 1): B = 1000 * 1.2.
  EXPECT_DOUBLE_EQ(brantel::quillet::StepsOfBand(2).b, 1200);
}

TEST(RateModel, QuantisersMeetTheTargetOrTheSearchEnds) {
  // Every one of the 42 bands is marked present, with energies rising from 200 to 2250 in steps of
  // 50.
  const brantel::ondrel::Geometry g = brantel::ondrel::ComputeGeometry(720, 288, 0);
  brantel::quillet::BandStatistics stats;
  for (int b = 0; b < 42; ++b) {
    stats.present[b] = true;
    stats.energy[b] = static_cast<uint16_t>(200 + 50 * b);
  }
  // lambda is expected to stay within [0, 1].
  const brantel::quillet::BandRequant r = brantel::quillet::DesignQuantisers(g, stats, 720, 288);
  EXPECT_GE(r.lambda, 0);
  EXPECT_LE(r.lambda, 1);
  // Only when lambda ends strictly inside (0, 1) must the predicted rate lie within 5% of 0.4 bits
  // per pixel.
  if (r.lambda > 0 && r.lambda < 1) {
    EXPECT_NEAR(r.predictedBitsPerPixel, 0.4, 0.4 * 0.05 + 1e-9);
  }
  for (int b = 0; b < 42; ++b) {
    // A quantiser of 0 leaves the band with a reciprocal of 0 as well.
    if (r.quant[b] == 0) {
      EXPECT_EQ(r.reciprocal[b], 0);
      continue;
    }
    // Quantisers are in 1/256 units. The reciprocal should be about 1024 divided by the step,
    // within 1% plus one.
    const double s = r.quant[b] / 256.0;
    EXPECT_NEAR(r.reciprocal[b], 1024 / s, 1.0 + 1024 / s * 0.01) << b;
  }
}

TEST(ConvertWL2WL, RequantisedImageDecodes) {
  const auto frame = brantel::quillet::testing::MakeMovingFrame(10, 95);
  std::vector<uint8_t> src = frame.wavelet, dst(1000000);
  unsigned long length = 1;
  // On success the call returns dst and sets length to the output size, which must be a whole
  // number of 4-byte words.
  ASSERT_EQ(ConvertWL2WL(src.data(), src.size(), 720, 288, dst.data(), length), dst.data());
  ASSERT_GT(length, 20u);
  EXPECT_EQ(length % 4, 0u);
  std::vector<uint8_t> a(720 * 288 * 2), b(720 * 288 * 2);
  unsigned short w = 720, h = 288;
  ASSERT_NE(ConvertWL2YUV(src.data(), src.size(), 720, 288, a.data(), w, h, false), nullptr);
  // The width and height are reset to 720 x 288 so the second decode starts from the same values
  // as the first.
  w = 720, h = 288;
  ASSERT_NE(ConvertWL2YUV(dst.data(), length, 720, 288, b.data(), w, h, false), nullptr);
  const double psnr = brantel::quillet::testing::Psnr(a.data(), b.data(), a.size());
  std::printf("requantised: %lu bytes from %zu (%.2f bits per pixel), PSNR %.2f dB\n", length, src.size(),
              length * 8.0 / (720 * 288), psnr);
  // Both images are decoded to YUV and compared; the requantised one must stay above 20 dB PSNR.
  EXPECT_GT(psnr, 20);
}

TEST(ConvertWL2WL, DamagedInputFails) {
  std::vector<uint8_t> junk(4096, 0x5C), dst(1000000);
  unsigned long length = 99;
  // Junk input returns nullptr and resets length to 0.
  EXPECT_EQ(ConvertWL2WL(junk.data(), junk.size(), 720, 288, dst.data(), length), nullptr);
  EXPECT_EQ(length, 0u);
  // A null source and a height of 100 are refused as well.
  EXPECT_EQ(ConvertWL2WL(nullptr, 100, 720, 288, dst.data(), length), nullptr);
  EXPECT_EQ(ConvertWL2WL(junk.data(), junk.size(), 720, 100, dst.data(), length), nullptr);
}

}  // namespace
