// The perceptual rate model that chooses new band quantisers for
// ConvertWL2WL. Each band b has a low-rate step A_b and a high-quality step
// B_b (products of per-level, per-component and per-orientation factors)
// and a clip step K_b; a parameter lambda in [0, 1] gives the steps
// s_b = A_b^(1 - lambda) * B_b^lambda, and the rate the bands would then
// cost is predicted from the rate curves (rate_curves.h) at the index
// 10 * (2 - log10 s_b + g_b), where g_b measures the band's spread. lambda
// is searched so that the prediction meets the target within a tolerance.
#pragma once

#include <array>
#include <cstdint>

#include "ondrel_core/geometry.h"

namespace brantel::quillet {

struct BandStatistics {
  std::array<uint16_t, brantel::ondrel::kBandCount> energy{};  // e_b
  std::array<bool, brantel::ondrel::kBandCount> present{};     // level >= scale level
};

struct BandRequant {
  std::array<uint16_t, brantel::ondrel::kBandCount> quant{};      // q_out (0: dropped)
  std::array<int32_t, brantel::ondrel::kBandCount> reciprocal{};  // r
  double lambda = 0;
  double predictedBitsPerPixel = 0;
};

inline constexpr double kTargetBitsPerPixel = 0.4;
inline constexpr double kRateTolerance = 0.05;

// e_b of each band from its quantised coefficients: the sum of squares
// scaled by 2^(2L - 2), truncated to a multiple of 65536, divided by 65536
// (held in 16 bits: larger energies saturate at 65535).
BandStatistics MeasureBands(const brantel::ondrel::Geometry& geometry, const brantel::ondrel::BandTargets& bands);

// Chooses the quantisers for a picture of pictureWidth x pictureHeight.
BandRequant DesignQuantisers(const brantel::ondrel::Geometry& geometry, const BandStatistics& stats, int pictureWidth,
                             int pictureHeight, double targetBitsPerPixel = kTargetBitsPerPixel);

// The band's steps (exposed for tests).
struct BandSteps {
  double a;
  double b;
  double clip;
};
BandSteps StepsOfBand(int band);

}  // namespace brantel::quillet
