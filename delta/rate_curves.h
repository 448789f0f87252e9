// Rate curves of the perceptual rate model: for each of the 42 bands, the
// cost in bits per coefficient at 41 indices (index k stands for a step
// 10^((20 - k) / 10) times the band's spread, see rate_model.h). Three
// tables: quality type 1 (the one ConvertWL2WL uses), 2, and the others.
//
// How the tables are made (rate_curves.cc, at first use, deterministic):
// the shape of every curve is the entropy, in bits per coefficient, of a
// Laplacian source of standard deviation sigma quantised by a uniform
// quantiser of step Delta with a rounding offset (0.5 for type 1, which is
// what ConvertWL2WL's rounding does; 0.38 and 0.3 for types 2 and 3, wider
// zero bins), at sigma / Delta = 10^((k - 20) / 10), plus 1e-4 bits per
// index step for the runs that cover a nearly empty band (which keeps the
// curves strictly rising where the entropy is flat). Each shape is then
// mapped affinely onto the band's end points. End points are known for
// three bands of the type-1 table (band 0: 0.001026 to 18.62, band 21:
// 0.03803 to 13.2, band 39: 0.1502 to 16.76); those of other bands are
// interpolated linearly in the band index between them (bands 40 and 41
// take band 39's). The other two types share the end points.
#pragma once

namespace brantel::quillet {

inline constexpr int kRateBands = 42;
inline constexpr int kRateIndices = 41;

// Entry k (0 .. 40) of band b's curve in the table of the quality type.
float RateCurveEntry(int qualityType, int band, int k);

// The curve read at a real index x: linear interpolation, linear
// extension above 40 (from entries 39 and 40) and below 0 (from entries 0
// and 1, clamped at 0).
double RateCurveAt(int qualityType, int band, double x);

}  // namespace brantel::quillet
