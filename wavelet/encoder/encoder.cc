// The still-image encoder: analysis, per-band quantisation, key stream, and
// the search of the quantiser scale for a size target.
#include <ondrel/encoder.h>

#include <algorithm>
#include <cmath>

#include "encoder_allocation.h"
#include "encoder_quantiser.h"
#include "encoder_rate.h"
#include "encoder_stream.h"
#include "ondrel_core/engine.h"
#include "forward_transform.h"

namespace brantel::ondrel {

namespace {

// An 8-bit level is 64 coefficient units: the engine's output takes sample
// >> 6 + 128. The picture is analysed as (p - 128) * 64 + 32, the middle of
// the bin that decodes back to p.
constexpr float kLevelUnits = 64.0f;
constexpr float kBinMiddle = 32.0f;

// Chroma bands get a coarser step than luma (the eye, and the PSNR of luma,
// care less about chroma detail): in the plain rule (each band's step the
// scale over the square root of its synthesis gain; it probes the synthesis
// bias, places the rate-distortion search and is the fallback) by a factor,
// in the rate-distortion choice by weighing chroma errors half (weights 0.5
// to 1 were measured: 1 loses up to 1 dB of luma on the photographs).
constexpr double kChromaStepFactor = 1.4;
constexpr double kChromaWeight = 0.5;
// Rounding offset of the high bands' quantiser: below one half, the zero bin
// is wider than the others, which saves more bits than it costs in error.
constexpr double kHighBandOffset = 0.45;
constexpr double kLowBandOffset = 0.5;

// The engine's synthesis rounds every product down, which darkens its
// pictures by a fraction of a level. The encoder measures that shift on a
// decode at this scale and lifts each component's low band to cancel it.
constexpr double kBiasScale = 2.0;

// Quantiser scale (luma step in 8-bit levels) of a quality: 10 at 75 (1.2 to
// 1.8 bits per pixel on the bundled pictures), halved every 12.5 steps up, doubled
// every 12.5 down; 100 gives 2.5, close to what the engine's 16-bit
// synthesis can reproduce.
double QualityScale(int quality) { return 10.0 * std::pow(2.0, (75.0 - quality) / 12.5); }

// Range of the scale searched for a size target.
constexpr double kSmallestScale = 1.0 / 16;
constexpr double kLargestScale = 4096;
constexpr int kSearchSteps = 28;
// Steps of the plain rule's search that only places the rate-distortion
// choice (a sixteenth of an octave is close enough).
constexpr int kPlacementSteps = 8;

struct Analysed {
  Geometry geometry;
  BandCoefficients bands;
  std::array<double, kBandCount> gain{};        // synthesis gain of each band
  std::array<double, kBandCount> stepWeight{};  // 1 / sqrt(synthesis gain), chroma factor included
  std::array<double, kBandCount> maxAbs{};
};

void Analyse(const EncoderField& field, Analysed& a) {
  a.geometry = ComputeGeometry(field.width, field.height, 0);
  const std::array<const uint8_t*, 3> planes{field.y, field.u, field.v};
  const std::array<ptrdiff_t, 3> strides{field.yStride, field.uStride, field.vStride};
  for (int c = 0; c < 3; ++c) {
    const int w = a.geometry.componentWidth(c);
    const int h = field.height;
    std::vector<float> picture(static_cast<size_t>(w) * h);
    for (int r = 0; r < h; ++r) {
      const uint8_t* row = planes[c] + r * strides[c];
      for (int x = 0; x < w; ++x) picture[static_cast<size_t>(r) * w + x] = (row[x] - 128) * kLevelUnits + kBinMiddle;
    }
    AnalyzeComponent(a.geometry, c, picture.data(), w, a.bands);
  }
  a.gain = BandSynthesisGains(a.geometry);
  for (int b = 0; b < kBandCount; ++b) {
    a.stepWeight[b] = (b % 3 == 0 ? 1.0 : kChromaStepFactor) / std::sqrt(a.gain[b]);
    double m = 0;
    for (float c : a.bands[b]) m = std::max(m, static_cast<double>(std::fabs(c)));
    a.maxAbs[b] = m;
  }
}

// Codes the analysed field at a quantiser scale into out. Returns false
// only when a value cannot be coded (which the quantiser's limits prevent).
bool CodeAtScale(const Analysed& a, double scale, EncodedImage& out) {
  QuantisedBands quantised;
  for (int b = 0; b < kBandCount; ++b) {
    const BandQuantiser bq = ChooseBandQuantiser(b, scale * kLevelUnits * a.stepWeight[b], a.maxAbs[b]);
    quantised[b].resize(a.bands[b].size());
    QuantiseBand(a.bands[b].data(), a.bands[b].size(), bq, IsLowBand(b) ? kLowBandOffset : kHighBandOffset,
                 quantised[b].data());
    out.quant[b] = bq.q;
  }
  if (!WriteEncoderKeyStream(a.geometry, quantised, out.quant, out.stream).ok) return false;
  out.scale = scale;
  return true;
}

// Decodes the field coded at kBiasScale and shifts each component's low band
// by the mean difference between the decoded and the original samples (a
// constant added to a low band shifts the whole picture by that constant).
void CancelSynthesisBias(const EncoderField& field, Analysed& a) {
  EncodedImage probe;
  if (!CodeAtScale(a, kBiasScale, probe)) return;
  const int w = field.width;
  const int h = field.height;
  const int cw = (w + 1) / 2;
  std::vector<uint8_t> pixels(static_cast<size_t>(2) * w * h);
  unsigned short ow = static_cast<unsigned short>(w), oh = static_cast<unsigned short>(h);
  Engine engine;
  if (!engine.Decompress(probe.stream.data(), probe.stream.size(), static_cast<unsigned short>(w),
                         static_cast<unsigned short>(h), pixels.data(), &ow, &oh, false))
    return;
  std::array<double, 3> sum{};
  for (int r = 0; r < h; ++r) {
    const uint8_t* row = pixels.data() + static_cast<size_t>(r) * 2 * w;
    for (int j = 0; j < cw; ++j) {
      sum[1] += row[4 * j] - field.u[r * field.uStride + j];
      sum[0] += row[4 * j + 1] - field.y[r * field.yStride + 2 * j];
      sum[2] += row[4 * j + 2] - field.v[r * field.vStride + j];
      sum[0] += row[4 * j + 3] - field.y[r * field.yStride + 2 * j + 1];
    }
  }
  const std::array<double, 3> samples{static_cast<double>(w) * h, static_cast<double>(cw) * h,
                                      static_cast<double>(cw) * h};
  for (int c = 0; c < 3; ++c) {
    const float shift = static_cast<float>(-sum[c] / samples[c] * kLevelUnits);
    std::vector<float>& low = a.bands[39 + c];
    for (float& x : low) x += shift;
    double m = 0;
    for (float x : low) m = std::max(m, static_cast<double>(std::fabs(x)));
    a.maxAbs[39 + c] = m;
  }
}

// Bytes of the stream the plain rule makes at a scale, counted without
// writing it.
size_t PlainBytesAtScale(const Analysed& a, double scale, std::vector<int16_t>& values) {
  std::array<uint64_t, kBandCount> bits{};
  for (int b = 0; b < kBandCount; ++b) {
    const BandQuantiser bq = ChooseBandQuantiser(b, scale * kLevelUnits * a.stepWeight[b], a.maxAbs[b]);
    values.resize(a.bands[b].size());
    QuantiseBand(a.bands[b].data(), a.bands[b].size(), bq, IsLowBand(b) ? kLowBandOffset : kHighBandOffset,
                 values.data());
    bits[b] = KeyItemRate(b).bandBits(values.data(), values.size());
  }
  return KeyStreamBytes(bits);
}

// The largest image of the plain rule within target bytes, by bisection on
// the logarithm of the scale; the coarsest one (targetMet false) when none
// fits.
bool PlainForSize(const Analysed& a, double target, EncodedImage& out) {
  double fine = std::log2(kSmallestScale);
  double coarse = std::log2(kLargestScale);
  EncodedImage trial;
  if (!CodeAtScale(a, kSmallestScale, trial)) return false;
  if (trial.stream.size() <= target) {
    out = std::move(trial);
    return true;
  }
  bool haveBest = false;
  for (int i = 0; i < kSearchSteps; ++i) {
    const double mid = (fine + coarse) / 2;
    if (!CodeAtScale(a, std::exp2(mid), trial)) return false;
    if (trial.stream.size() <= target) {
      coarse = mid;
      out = trial;
      haveBest = true;
    } else {
      fine = mid;
    }
  }
  if (!haveBest) {
    if (!CodeAtScale(a, kLargestScale, out)) return false;
    out.targetMet = out.stream.size() <= target;
  }
  return true;
}

// The scale of the plain rule whose image comes closest to the target from
// below (to a sixteenth of an octave): where the rate-distortion choice
// starts looking.
double PlacementScale(const Analysed& a, double target) {
  std::vector<int16_t> values;
  if (PlainBytesAtScale(a, kSmallestScale, values) <= target) return kSmallestScale;
  double fine = std::log2(kSmallestScale);
  double coarse = std::log2(kLargestScale);
  for (int i = 0; i < kPlacementSteps; ++i) {
    const double mid = (fine + coarse) / 2;
    if (PlainBytesAtScale(a, std::exp2(mid), values) <= target)
      coarse = mid;
    else
      fine = mid;
  }
  return std::exp2(coarse);
}

AllocationInput AllocationOf(const Analysed& a) {
  AllocationInput in;
  in.geometry = &a.geometry;
  in.bands = &a.bands;
  in.gain = a.gain;
  in.maxAbs = a.maxAbs;
  for (int b = 0; b < kBandCount; ++b) in.weight[b] = BandComponent(b) == 0 ? 1.0 : kChromaWeight;
  return in;
}

// Writes the image of an allocator's choice.
bool CodeChoice(const Analysed& a, const BandAllocator& allocator, const BandAllocator::Choice& choice,
                EncodedImage& out) {
  QuantisedBands quantised;
  allocator.Quantise(choice, quantised);
  out.quant = choice.quant;
  if (!WriteEncoderKeyStream(a.geometry, quantised, out.quant, out.stream).ok) return false;
  // The plain rule's scale that sits at the same slope.
  out.scale = std::sqrt(choice.lambda / LambdaOfStep(1.0)) / kLevelUnits;
  return true;
}

}  // namespace

bool Encoder::SupportedSize(int width, int height) { return width == 720 && (height == 288 || height == 243); }

bool Encoder::Encode(const EncoderField& field, const EncoderSettings& settings, EncodedImage* out) {
  error_.clear();
  if (out == nullptr) {
    error_ = "no output image given";
    return false;
  }
  if (!SupportedSize(field.width, field.height)) {
    error_ = "a field must be 720 x 288 or 720 x 243 samples, not " + std::to_string(field.width) + " x " +
             std::to_string(field.height);
    return false;
  }
  if (field.y == nullptr || field.u == nullptr || field.v == nullptr) {
    error_ = "the field lacks a Y, U or V plane";
    return false;
  }
  const int chromaWidth = (field.width + 1) / 2;
  if (field.yStride < field.width || field.uStride < chromaWidth || field.vStride < chromaWidth) {
    error_ = "a plane's stride is shorter than its width";
    return false;
  }
  const bool byTarget = settings.bitsPerPixel > 0;
  if (!byTarget && (settings.quality < 1 || settings.quality > 100)) {
    error_ = "quality must be 1 to 100, not " + std::to_string(settings.quality);
    return false;
  }
  if (settings.bitsPerPixel < 0 || !std::isfinite(settings.bitsPerPixel) || settings.bitsPerPixel > 64) {
    error_ = "bits per pixel must be above 0 and at most 64";
    return false;
  }

  Analysed a;
  Analyse(field, a);
  CancelSynthesisBias(field, a);
  *out = EncodedImage{};
  const char* const kUncodable = "a coefficient is beyond the alphabet's range";
  if (!byTarget) {
    const double lambda = LambdaOfStep(QualityScale(settings.quality) * kLevelUnits);
    const BandAllocator allocator(AllocationOf(a), lambda);
    if (!CodeChoice(a, allocator, allocator.Choose(lambda), *out)) {
      error_ = kUncodable;
      return false;
    }
    return true;
  }

  const double target = settings.bitsPerPixel * field.width * field.height / 8.0;
  const double start = PlacementScale(a, target);
  const BandAllocator allocator(AllocationOf(a), LambdaOfStep(start * kLevelUnits));
  const BandAllocator::Choice choice = allocator.ChooseForSize(static_cast<size_t>(target));
  if (choice.bytes <= target && CodeChoice(a, allocator, choice, *out) && out->stream.size() <= target) return true;
  // The plain rule always finds the largest image it can make within the
  // target (or its coarsest one).
  *out = EncodedImage{};
  if (!PlainForSize(a, target, *out)) {
    error_ = kUncodable;
    return false;
  }
  return true;
}

}  // namespace brantel::ondrel
