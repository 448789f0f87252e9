// Quantisation of the encoder's band coefficients with the engine's
// quantiser meaning: a band's 16-bit q is four times its step. The low band
// of a component is dequantised as x * q / 4 (rounded toward zero), every
// other band multiplied by m = (q + 2) >> 2, so its step is the whole number
// m and its q is written as 4m. Quantised values are clamped to what the
// band's alphabet can hold and to what the 16-bit dequantised coefficient
// can hold.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brantel::ondrel {

// Largest magnitude the fine alphabet codes; the coarse alphabet codes every
// 16-bit value (its limit 35067 is beyond the coefficients' range).
inline constexpr int kFineValueLimit = 8736;
inline constexpr int kCoarseValueLimit = 32767;

// True for the low band of a component (dequantised as x * q / 4).
constexpr bool IsLowBand(int band) { return band >= 39; }

struct BandQuantiser {
  uint16_t q = 0;       // the value written in the band's segment
  double step = 0;      // the dequantisation step q / 4 (low band) or m
  int limit = 0;        // largest |x| the band may carry
};

// The quantiser for band i whose ideal step is `step` (coefficient units),
// with maxAbs the largest coefficient magnitude of the band: the step is
// rounded to what q can express and raised where needed so that maxAbs
// quantises within the alphabet's limit (instead of being clamped).
BandQuantiser ChooseBandQuantiser(int band, double step, double maxAbs);

// Quantises count coefficients: x = sign(c) * floor(|c| / step + offset),
// clamped to +/- limit. offset 0.5 rounds to nearest; smaller offsets widen
// the zero bin (fewer bits, as the engine reconstructs at x * step).
void QuantiseBand(const float* coefficients, size_t count, const BandQuantiser& quantiser, double offset,
                  int16_t* out);

// The coefficient the engine reconstructs from x in band i with quantiser q.
int16_t DequantisedCoefficient(int band, uint16_t q, int16_t x);

}  // namespace brantel::ondrel
