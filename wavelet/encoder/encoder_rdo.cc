#include "encoder_rdo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brantel::ondrel {

namespace {

inline double Square(double x) { return x * x; }

}  // namespace

BandRdoResult RdoQuantiseBand(int band, const float* coefficients, size_t count, const BandQuantiser& quantiser,
                              const ItemRate& rate, double lambda, int16_t* out) {
  BandRdoResult result;
  const double inverse = 1.0 / quantiser.step;
  const int limit = quantiser.limit;
  const bool low = IsLowBand(band);
  // The reconstruction of x, exact for both dequantisation rules.
  auto reconstruct = [&](int x) -> double {
    return low ? static_cast<double>(DequantisedCoefficient(band, quantiser.q, static_cast<int16_t>(x)))
               : static_cast<double>(x) * quantiser.step;
  };

  // Values first: round to nearest, then lower by one step where that pays.
  for (size_t i = 0; i < count; ++i) {
    const double c = coefficients[i];
    const double magnitude = std::fabs(c);
    int x = std::min(static_cast<int>(magnitude * inverse + 0.5), limit);
    if (x >= 2 && lambda > 0) {
      const int sign = c < 0 ? -1 : 1;
      const double keep = Square(c - reconstruct(sign * x)) + lambda * rate.valueBits(sign * x);
      const double lower = Square(c - reconstruct(sign * (x - 1))) + lambda * rate.valueBits(sign * (x - 1));
      if (lower < keep) --x;
    }
    out[i] = static_cast<int16_t>(c < 0 ? -x : x);
  }

  // Then zeros: a value goes when the runs it splits plus its own code cost
  // more than the error it saves. Walking forward, the run before a value
  // already reflects the values zeroed behind it.
  if (lambda > 0) {
    size_t previous = 0;  // index just after the last kept value
    size_t i = 0;
    while (i < count && out[i] == 0) ++i;
    while (i < count) {
      size_t next = i + 1;
      while (next < count && out[next] == 0) ++next;
      const int v = out[i];
      const double c = coefficients[i];
      const uint64_t before = i - previous;
      const uint64_t after = next - i - 1;
      const double keep = Square(c - reconstruct(v)) +
                          lambda * (rate.runBits(before) + rate.valueBits(v) + rate.runBits(after));
      const double zero = Square(c) + lambda * rate.runBits(before + 1 + after);
      if (zero < keep)
        out[i] = 0;
      else
        previous = i + 1;
      i = next;
    }
  }

  for (size_t i = 0; i < count; ++i) result.squaredError += Square(coefficients[i] - reconstruct(out[i]));
  result.bits = rate.bandBits(out, count);
  return result;
}

}  // namespace brantel::ondrel
