// Choice of every band's quantiser by one rate-distortion trade-off for the
// whole field. Each band is tried at a ladder of steps around a starting
// point, each try quantised with RdoQuantiseBand, giving its bits and its
// error as it weighs in the picture (squared error times the band's
// synthesis gain, times the component's weight). For a multiplier lambda
// every band then takes the try with the least error + lambda * bits: bands
// whose bits buy much error get finer steps, bands whose bits buy little get
// coarser ones, instead of one fixed rule for all pictures. A size target is
// met by searching lambda, with the stream's exact size counted from the
// bits of each band.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "encoder_quantiser.h"
#include "encoder_stream.h"
#include "forward_transform.h"
#include "ondrel_core/geometry.h"

namespace brantel::ondrel {

struct AllocationInput {
  const Geometry* geometry = nullptr;
  const BandCoefficients* bands = nullptr;
  std::array<double, kBandCount> gain{};    // synthesis gain of each band
  std::array<double, kBandCount> weight{};  // weight of each band's component in the error
  std::array<double, kBandCount> maxAbs{};  // largest coefficient magnitude of each band
};

// Stream bytes of a key stream whose bands' items take bandBits bits.
size_t KeyStreamBytes(const std::array<uint64_t, kBandCount>& bandBits);

// The lambda (squared picture units per bit, picture units being 1/64 of an
// 8-bit level) at which the plain quantiser with luma step `step`
// (coefficient units) sits on the rate-distortion slope of a fine uniform
// quantiser.
double LambdaOfStep(double step);

class BandAllocator {
 public:
  // Tries every band at the steps that suit lambdas from lambdaCentre / 2^8
  // to lambdaCentre * 2^4 (a ladder of quarter octaves in step).
  BandAllocator(const AllocationInput& input, double lambdaCentre);

  struct Choice {
    double lambda = 0;
    std::array<int, kBandCount> tryIndex{};  // which of each band's tries
    std::array<uint16_t, kBandCount> quant{};
    std::array<uint64_t, kBandCount> bits{};
    double distortion = 0;
    size_t bytes = 0;
  };

  // Each band's best try for lambda.
  Choice Choose(double lambda) const;

  // The smallest lambda of the ladder's range whose choice fits targetBytes
  // (searched on its logarithm), then the bytes left filled by moving bands
  // to finer tries, the ones that buy the most error per bit first; the
  // coarsest choice when none fits.
  Choice ChooseForSize(size_t targetBytes) const;

  // Quantises the bands with the quantisers of a choice.
  void Quantise(const Choice& choice, QuantisedBands& out) const;

 private:
  struct Try {
    BandQuantiser quantiser;
    uint64_t bits = 0;
    double distortion = 0;
  };
  void Take(Choice& c, int band, int index) const;

  std::array<std::vector<Try>, kBandCount> tries_;
  const AllocationInput input_;
  double lambdaMin_ = 0;
  double lambdaMax_ = 0;
};

}  // namespace brantel::ondrel
