#include "encoder_allocation.h"

#include <algorithm>
#include <cmath>

#include "ondrel_core/band_items.h"
#include "encoder_rate.h"
#include "encoder_rdo.h"
#include "ondrel_core/key_stream_header.h"

namespace brantel::ondrel {

namespace {

// Slope of a fine uniform quantiser: error step^2 / 12 falls by a factor 4
// per bit saved twice, so d(error) / d(bits) = step^2 * ln 2 / 6.
constexpr double kSlope = 0.11552453009332421;

// Lambda of the value choices within a band, against its step squared: the
// slope of the step itself (measured on the bundled pictures, half or twice
// that lose up to 0.5 dB).
constexpr double kValueSlope = kSlope;

// The ladder of steps tried per band, in quarter octaves around the step that
// suits the centre lambda: finer ones reach what the size search needs once
// the value choices have saved bits, coarser ones serve bands whose bits buy
// little.
constexpr int kFinestRung = -8;
constexpr int kCoarsestRung = 6;

// Bisection steps of the lambda search (on its logarithm, over the ladder's
// range of 2^7: the last step changes lambda by 0.1 %).
constexpr int kLambdaSearchSteps = 14;

// Bits of a segment besides its items: type byte and quantiser.
constexpr uint64_t kSegmentHeadBits = 24;

}  // namespace

size_t KeyStreamBytes(const std::array<uint64_t, kBandCount>& bandBits) {
  size_t bytes = kHeaderBytes + (kBandCount - 1) * 4;  // header, a marker before every segment but the first
  for (uint64_t bits : bandBits) bytes += 4 * ((kSegmentHeadBits + bits + 31) / 32);
  return bytes;
}

double LambdaOfStep(double step) { return kSlope * step * step; }

BandAllocator::BandAllocator(const AllocationInput& input, double lambdaCentre) : input_(input) {
  lambdaMin_ = lambdaCentre * std::exp2(kFinestRung / 2.0);
  lambdaMax_ = lambdaCentre * std::exp2(kCoarsestRung / 2.0);
  const BandCoefficients& bands = *input.bands;
  std::vector<int16_t> values;
  for (int b = 0; b < kBandCount; ++b) {
    const ItemRate& rate = KeyItemRate(b);
    const double importance = input.gain[b] * input.weight[b];
    const double centreStep = std::sqrt(lambdaCentre / (kSlope * importance));
    values.resize(bands[b].size());
    uint16_t lastQ = 0;
    for (int rung = kFinestRung; rung <= kCoarsestRung; ++rung) {
      const BandQuantiser bq = ChooseBandQuantiser(b, centreStep * std::exp2(rung / 4.0), input.maxAbs[b]);
      if (bq.q == lastQ) continue;  // rounding made the same quantiser as the previous rung
      lastQ = bq.q;
      const BandRdoResult r =
          RdoQuantiseBand(b, bands[b].data(), bands[b].size(), bq, rate, kValueSlope * bq.step * bq.step, values.data());
      tries_[b].push_back({bq, r.bits, r.squaredError * importance});
    }
  }
}

void BandAllocator::Take(Choice& c, int band, int index) const {
  const Try& t = tries_[band][static_cast<size_t>(index)];
  c.tryIndex[band] = index;
  c.quant[band] = t.quantiser.q;
  c.bits[band] = t.bits;
}

BandAllocator::Choice BandAllocator::Choose(double lambda) const {
  Choice c;
  c.lambda = lambda;
  for (int b = 0; b < kBandCount; ++b) {
    int best = 0;
    double bestCost = 0;
    for (size_t i = 0; i < tries_[b].size(); ++i) {
      const Try& t = tries_[b][i];
      const double cost = t.distortion + lambda * static_cast<double>(t.bits);
      if (i == 0 || cost < bestCost) {
        best = static_cast<int>(i);
        bestCost = cost;
      }
    }
    Take(c, b, best);
    c.distortion += tries_[b][static_cast<size_t>(best)].distortion;
  }
  c.bytes = KeyStreamBytes(c.bits);
  return c;
}

BandAllocator::Choice BandAllocator::ChooseForSize(size_t targetBytes) const {
  Choice coarsest = Choose(lambdaMax_);
  if (coarsest.bytes > targetBytes) return coarsest;
  Choice finest = Choose(lambdaMin_);
  if (finest.bytes <= targetBytes) return finest;
  double fine = std::log2(lambdaMin_);
  double coarse = std::log2(lambdaMax_);
  Choice best = coarsest;
  for (int i = 0; i < kLambdaSearchSteps; ++i) {
    const double mid = (fine + coarse) / 2;
    Choice c = Choose(std::exp2(mid));
    if (c.bytes <= targetBytes) {
      coarse = mid;
      best = c;
    } else {
      fine = mid;
    }
  }
  // The choices of one lambda jump in size; the rest of the budget goes to
  // the finer tries that lower the error most per added bit and still fit.
  for (;;) {
    int moveBand = -1;
    int moveIndex = 0;
    double bestGain = 0;
    size_t moveBytes = 0;
    for (int b = 0; b < kBandCount; ++b) {
      const Try& now = tries_[b][static_cast<size_t>(best.tryIndex[b])];
      for (size_t i = 0; i < tries_[b].size(); ++i) {
        const Try& t = tries_[b][i];
        if (t.bits <= now.bits || t.distortion >= now.distortion) continue;
        const size_t bytes = best.bytes - 4 * ((kSegmentHeadBits + now.bits + 31) / 32) +
                             4 * ((kSegmentHeadBits + t.bits + 31) / 32);
        if (bytes > targetBytes) continue;
        const double gain = (now.distortion - t.distortion) / static_cast<double>(t.bits - now.bits);
        if (gain > bestGain) {
          bestGain = gain;
          moveBand = b;
          moveIndex = static_cast<int>(i);
          moveBytes = bytes;
        }
      }
    }
    if (moveBand < 0) break;
    best.distortion += tries_[moveBand][static_cast<size_t>(moveIndex)].distortion -
                       tries_[moveBand][static_cast<size_t>(best.tryIndex[moveBand])].distortion;
    Take(best, moveBand, moveIndex);
    best.bytes = moveBytes;
  }
  return best;
}

void BandAllocator::Quantise(const Choice& choice, QuantisedBands& out) const {
  const BandCoefficients& bands = *input_.bands;
  for (int b = 0; b < kBandCount; ++b) {
    const Try* chosen = &tries_[b][static_cast<size_t>(choice.tryIndex[b])];
    out[b].resize(bands[b].size());
    RdoQuantiseBand(b, bands[b].data(), bands[b].size(), chosen->quantiser, KeyItemRate(b),
                    kValueSlope * chosen->quantiser.step * chosen->quantiser.step, out[b].data());
  }
}

}  // namespace brantel::ondrel
