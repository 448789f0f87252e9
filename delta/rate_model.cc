/*
 * Turns the measured energy of each band and the picture size into per-band quantisers.
 * StepsOfBand builds each band's two end steps and clip step from the parameter arrays, and
 * MeasureBands reduces decoded coefficients to a 16-bit energy per band. DesignQuantisers feeds
 * both into a Predictor, whose Rate sums each band's curve value weighted by the band's share of
 * the picture's pixels. One lambda, shared by all bands, is chosen so the predicted rate falls
 * within kRateTolerance of the target, and the steps at that lambda give each band's quantiser and
 * reciprocal.
 */
#include "rate_model.h"

#include <cmath>

#include "rate_curves.h"

namespace brantel::quillet {

namespace {

// The nine parameter arrays of the model.
constexpr double levels0[6] = {0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
constexpr double yuv_bias0[3] = {1, 1, 1};
constexpr double diag_hor_vert0[3] = {1, 1, 1};
constexpr double levels1[6] = {1000, 350, 120, 40, 10, 3};
constexpr double yuv_bias1[3] = {1, 1.2, 1.2};
constexpr double diag_hor_vert1[3] = {1.3, 1, 1};
constexpr double clip_levels[6] = {80, 50, 40, 30, 9, 5};
constexpr double clip_yuv_bias[3] = {1, 1, 1};
constexpr double clip_diag_hor_vert[3] = {1, 1, 1};

constexpr int kRateQualityType = 1;
constexpr int kBisectionLimit = 60;

// Orientation of a band: 0 high-high, 1 horizontally high, 2 vertically
// high; -1 for level-0 and low bands (factor 1).
int Orientation(int band) {
  // Each k covers three consecutive bands; band 14 gives k = 4 and orientation (4 + 2) % 3 = 0.
  const int k = band / 3;
  if (k == 0 || k == 13) return -1;
  return (k + 2) % 3;  // k = 3L-2 -> 0, 3L-1 -> 1, 3L -> 2
}

double NominalArea(int level) {
  constexpr double kArea[6] = {262144, 65536, 16384, 4096, 1024, 1024};
  return kArea[level];
}

double Step(const BandSteps& s, double lambda) { return std::pow(s.a, 1 - lambda) * std::pow(s.b, lambda); }

struct Predictor {
  const brantel::ondrel::Geometry& g;
  const BandStatistics& stats;
  double pixels;
  std::array<double, brantel::ondrel::kBandCount> spread{};  // g_b
  std::array<double, brantel::ondrel::kBandCount> share{};   // f_b

  double Rate(double lambda) const {
    double bits = 0;
    for (int b = 0; b < brantel::ondrel::kBandCount; ++b) {
      if (!stats.present[b] || share[b] == 0) continue;
      // Larger steps lower the curve index: step 10 with spread 0 gives x = 10, and step 100 gives
      // 0.
      const double x = 10 * (2 - std::log10(Step(StepsOfBand(b), lambda)) + spread[b]);
      if (!std::isfinite(x)) continue;
      bits += share[b] * RateCurveAt(kRateQualityType, b, x);
    }
    return bits;
  }
};

}  // namespace

BandSteps StepsOfBand(int band) {
  const int level = brantel::ondrel::BandLevel(band);
  const int c = brantel::ondrel::BandComponent(band);
  const int o = Orientation(band);
  const double o0 = o < 0 ? 1 : diag_hor_vert0[o];
  const double o1 = o < 0 ? 1 : diag_hor_vert1[o];
  const double oc = o < 0 ? 1 : clip_diag_hor_vert[o];
  return {levels0[level] * yuv_bias0[c] * o0, levels1[level] * yuv_bias1[c] * o1,
          clip_levels[level] * clip_yuv_bias[c] * oc};
}

BandStatistics MeasureBands(const brantel::ondrel::Geometry& geometry, const brantel::ondrel::BandTargets& bands) {
  BandStatistics s;
  for (int b = 0; b < brantel::ondrel::kBandCount; ++b) {
    const brantel::ondrel::Band& band = geometry.bands[b];
    s.present[b] = band.present;
    if (!band.present || bands.at[b] == nullptr) continue;
    uint64_t sum = 0;
    for (int y = 0; y < band.height; ++y) {
      const int16_t* row = bands.at[b] + y * bands.stride[b];
      for (int x = 0; x < band.width; ++x) sum += static_cast<uint64_t>(int64_t{row[x]} * row[x]);
    }
    // Level 0 divides by 4, level 1 keeps the sum and each further level multiplies by 4; a sum of
    // 1000000 at level 2 becomes 4000000, and floor(4000000 / 65536) = 61.
    const int shift = 2 * band.level - 2;
    const double scaled = shift >= 0 ? std::ldexp(static_cast<double>(sum), shift) : static_cast<double>(sum) / 4;
    const double units = std::floor(scaled / 65536.0);
    s.energy[b] = static_cast<uint16_t>(units > 65535 ? 65535 : units);
  }
  return s;
}

BandRequant DesignQuantisers(const brantel::ondrel::Geometry& geometry, const BandStatistics& stats, int pictureWidth,
                             int pictureHeight, double target) {
  Predictor p{geometry, stats, static_cast<double>(pictureWidth) * pictureHeight};
  for (int b = 0; b < brantel::ondrel::kBandCount; ++b) {
    const brantel::ondrel::Band& band = geometry.bands[b];
    const double area = static_cast<double>(band.count());
    if (area == 0 || p.pixels <= 0) continue;
    p.share[b] = area / p.pixels;
    // A band exactly the size of its level's nominal area with energy 0 gets 0.5 * log10 0.5 ≈
    // -0.15; smaller bands and larger energies raise it.
    p.spread[b] = 0.5 * (std::log10(NominalArea(band.level) / area) + std::log10(stats.energy[b] + 0.5));
  }

  const double low = (1 - kRateTolerance) * target;
  const double high = (1 + kRateTolerance) * target;
  // The predicted rate falls as lambda rises. Lambda stays 1 unless Rate(1) is below low, becomes
  // 0 unless Rate(0) is above high, and otherwise is bisected for at most 60 rounds, keeping the
  // last midpoint if none lands in range.
  double lambda = 1;
  if (p.Rate(1) < low) {
    lambda = 0;
    if (p.Rate(0) > high) {
      double lo = 0, hi = 1;
      for (int i = 0; i < kBisectionLimit; ++i) {
        lambda = (lo + hi) / 2;
        const double c = p.Rate(lambda);
        if (c < low) hi = lambda;
        else if (c > high) lo = lambda;
        else break;
      }
    }
  }

  BandRequant out;
  out.lambda = lambda;
  out.predictedBitsPerPixel = p.Rate(lambda);
  for (int b = 0; b < brantel::ondrel::kBandCount; ++b) {
    const BandSteps steps = StepsOfBand(b);
    const double s = Step(steps, lambda);
    // A step at or above the clip leaves quantiser and reciprocal 0, which drops the band.
    if (s < steps.clip) {
      // Quantiser in 1/256 units and reciprocal of 1024 / s; s = 10 gives 2560 and 102.
      out.quant[b] = static_cast<uint16_t>(std::floor(s * 256 + 0.5));
      out.reciprocal[b] = static_cast<int32_t>(std::floor(1024 / s + 0.5));
    }
  }
  return out;
}

}  // namespace brantel::quillet
