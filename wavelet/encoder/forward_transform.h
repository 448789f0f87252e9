// Forward CDF 9/7 analysis for the encoder, in floating point: the inverse of
// the engine's fixed-point synthesis (the irreversible 9/7 pair with the same
// normalisation: the low band keeps the picture's amplitude, a constant row
// analyses to the same constant in its low samples and zeros in its high
// samples). It splits one component the way the band geometry does: level 0
// horizontally only, levels 1 to 4 both ways, then the low band.
//
// A float synthesis of the same filters is kept beside it: it gives the
// energy each band's coefficients carry into the picture (for the
// quantiser's per-band weights) and serves the tests as the exact inverse.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "ondrel_core/geometry.h"

namespace brantel::ondrel {

// Coefficients of all 42 bands, each width x height values row after row.
using BandCoefficients = std::array<std::vector<float>, kBandCount>;

// One-dimensional analysis of n samples (n >= 1) with symmetric extension
// about the first and last samples: low receives n - n / 2 values, high n / 2.
// For n = 1 the single sample is the low value.
void Analyze97(const float* in, int n, float* low, float* high);

// One-dimensional float synthesis, the exact inverse of Analyze97.
void Synthesize97(const float* low, const float* high, int n, float* out);

// Splits component c of the geometry's field (picture of componentWidth(c) x
// height samples, rows `stride` floats apart) into its 14 bands, stored in
// bands[c + 3k] with the geometry's band sizes. Other components' entries are
// left alone.
void AnalyzeComponent(const Geometry& geometry, int component, const float* picture, ptrdiff_t stride,
                      BandCoefficients& bands);

// The float inverse of AnalyzeComponent: rebuilds component c into picture.
void SynthesizeComponent(const Geometry& geometry, int component, const BandCoefficients& bands, float* picture,
                         ptrdiff_t stride);

// Energy (sum of squares) of the picture a unit coefficient in the middle of
// each band synthesises to; the squared error a band's quantisation adds to
// the picture is its own squared error times this gain.
std::array<double, kBandCount> BandSynthesisGains(const Geometry& geometry);

}  // namespace brantel::ondrel
