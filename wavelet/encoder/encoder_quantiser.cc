/*
 * Turns an ideal per-band step into the engine's 16-bit q, quantises coefficients with the
 * resulting step and limit, and reproduces the engine's integer reconstruction.
 * ChooseBandQuantiser must run first, because QuantiseBand relies on its limit to keep every value
 * within int16.
 */
#include "encoder_quantiser.h"

#include <algorithm>
#include <cmath>

#include "ondrel_core/band_items.h"

namespace brantel::ondrel {

namespace {

int AlphabetLimit(int band) {
  return KeyBandAlphabet(band) == Alphabet::kFine ? kFineValueLimit : kCoarseValueLimit;
}

}  // namespace

BandQuantiser ChooseBandQuantiser(int band, double step, double maxAbs) {
  BandQuantiser bq;
  const int alphabetLimit = AlphabetLimit(band);
  // The smallest step that keeps maxAbs within the alphabet.
  const double floorStep = maxAbs / (alphabetLimit + 0.5);
  if (IsLowBand(band)) {
    // The low band's q counts quarter steps, so step 2.3 gives q = round(9.2) = 9 and step 2.25.
    // The 1e-9 keeps an exact multiple of floorStep from being pushed up a whole quarter.
    const double q = std::clamp(std::max(std::round(step * 4), std::ceil(floorStep * 4 - 1e-9)), 1.0, 65535.0);
    bq.q = static_cast<uint16_t>(q);
    bq.step = q / 4;
    // x * q / 4 must fit 16 bits.
    bq.limit = std::min(alphabetLimit, static_cast<int>(32767.0 * 4 / q));
  } else {
    // Other bands round to a whole m, so step 2.6 gives m = 3 and q = 12. If floorStep needs more,
    // m is raised to mFloor instead.
    const double m = std::clamp(std::round(step), 1.0, 16383.0);
    const double mFloor = std::clamp(std::ceil(floorStep - 1e-9), 1.0, 16383.0);
    const int mm = static_cast<int>(std::max(m, mFloor));
    bq.q = static_cast<uint16_t>(4 * mm);
    bq.step = mm;
    // x * m must fit 16 bits (the engine's product wraps).
    bq.limit = std::min(alphabetLimit, 32767 / mm);
  }
  return bq;
}

void QuantiseBand(const float* coefficients, size_t count, const BandQuantiser& quantiser, double offset,
                  int16_t* out) {
  const double inverse = 1.0 / quantiser.step;
  const double limit = quantiser.limit;
  for (size_t i = 0; i < count; ++i) {
    const double c = coefficients[i];
    // Clamping to limit before the int cast keeps the result within int16.
    const double magnitude = std::min(std::floor(std::fabs(c) * inverse + offset), limit);
    const int x = static_cast<int>(magnitude);
    out[i] = static_cast<int16_t>(c < 0 ? -x : x);
  }
}

int16_t DequantisedCoefficient(int band, uint16_t q, int16_t x) {
  if (IsLowBand(band)) {
    int32_t p = static_cast<int32_t>(x) * q;
    // Adding 3 before the arithmetic shift truncates negatives toward zero. For example, p = -5
    // becomes -2, and -2 >> 2 gives -1, which is trunc(-1.25).
    if (p < 0) p += 3;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(p >> 2)));
  }
  // This recovers m from q = 4m. The uint16 cast reproduces the engine's 16-bit wrap.
  const int m = (q + 2) >> 2;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(x) * m));
}

}  // namespace brantel::ondrel
