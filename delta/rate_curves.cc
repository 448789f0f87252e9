#include "rate_curves.h"

#include <array>
#include <cmath>

namespace brantel::quillet {

namespace {

using Table = std::array<std::array<float, kRateIndices>, kRateBands>;

// Entropy (bits) of a zero-mean Laplacian of standard deviation sigma
// quantised with step 1 and the given rounding offset: bin 0 covers
// |x| < 1 - offset, bin n >= 1 covers [n - offset, n + 1 - offset).
double QuantisedLaplacianEntropy(double sigma, double offset) {
  const double b = sigma / std::sqrt(2.0);  // Laplacian scale
  auto tail = [b](double t) { return 0.5 * std::exp(-t / b); };  // P(x > t), t >= 0
  double h = 0;
  const double p0 = 1.0 - 2.0 * tail(1.0 - offset);
  if (p0 > 0) h -= p0 * std::log2(p0);
  for (int n = 1; n < 100000; ++n) {
    const double p = tail(n - offset) - tail(n + 1 - offset);  // one sign
    if (p <= 0) break;
    h -= 2.0 * p * std::log2(p);
    if (p < 1e-18) break;
  }
  return h;
}

struct EndPoints {
  double start;
  double end;
};

EndPoints BandEnds(int band) {
  constexpr int kKnown[3] = {0, 21, 39};
  constexpr EndPoints kEnds[3] = {{0.001026, 18.62}, {0.03803, 13.2}, {0.1502, 16.76}};
  if (band >= kKnown[2]) return kEnds[2];
  const int i = band < kKnown[1] ? 0 : 1;
  const double t = static_cast<double>(band - kKnown[i]) / (kKnown[i + 1] - kKnown[i]);
  return {kEnds[i].start + t * (kEnds[i + 1].start - kEnds[i].start),
          kEnds[i].end + t * (kEnds[i + 1].end - kEnds[i].end)};
}

// Bits per index step that a band costs whatever its values: the zero runs
// that cover a nearly empty band. It keeps the curves rising where the
// entropy alone is flat (the lowest indices).
constexpr double kRunOverheadPerStep = 1e-4;

Table MakeTable(double offset) {
  std::array<double, kRateIndices> shape;
  for (int k = 0; k < kRateIndices; ++k)
    shape[k] = QuantisedLaplacianEntropy(std::pow(10.0, (k - 20) / 10.0), offset) + kRunOverheadPerStep * k;
  Table t;
  for (int b = 0; b < kRateBands; ++b) {
    const EndPoints e = BandEnds(b);
    for (int k = 0; k < kRateIndices; ++k) {
      const double unit = (shape[k] - shape[0]) / (shape[kRateIndices - 1] - shape[0]);
      t[b][k] = static_cast<float>(e.start + unit * (e.end - e.start));
    }
  }
  return t;
}

const Table& TableOf(int qualityType) {
  static const Table type1 = MakeTable(0.5);
  static const Table type2 = MakeTable(0.38);
  static const Table other = MakeTable(0.3);
  return qualityType == 1 ? type1 : (qualityType == 2 ? type2 : other);
}

}  // namespace

float RateCurveEntry(int qualityType, int band, int k) { return TableOf(qualityType)[band][k]; }

double RateCurveAt(int qualityType, int band, double x) {
  const auto& c = TableOf(qualityType)[band];
  if (x > kRateIndices - 1) return c[39] + (x - 39) * (c[40] - c[39]);
  if (x < 0) {
    const double v = c[0] + x * (c[1] - c[0]);
    return v > 0 ? v : 0;
  }
  const int i = static_cast<int>(std::floor(x));
  if (i >= kRateIndices - 1) return c[kRateIndices - 1];
  return c[i] + (x - i) * (c[i + 1] - c[i]);
}

}  // namespace brantel::quillet
