#include "forward_transform.h"

#include <algorithm>

namespace brantel::ondrel {

namespace {

// Lifting factors of the irreversible 9/7 pair. The four lifting steps and
// the final scaling by 1/K (low) and K/2 (high) give an analysis whose
// inverse has the synthesis taps the engine uses: 18270/16384 = 1.11511 for
// a low sample's centre, 19757/16384 = 1.20587 for a high sample's (the
// engine's high band carries half the amplitude of the textbook scaling).
constexpr double kAlpha = -1.586134342059924;
constexpr double kBeta = -0.052980118572961;
constexpr double kGamma = 0.882911075530934;
constexpr double kDelta = 0.443506852043971;
constexpr double kK = 1.230174104914001;

// Index of extended position i mirrored about the first and last samples.
inline int Mirror(int i, int n) {
  if (i < 0) i = -i;
  if (i >= n) i = 2 * (n - 1) - i;
  return i;
}

// One lifting step: every sample of the given parity gets factor times the
// sum of its two neighbours (symmetric extension at the ends).
void Lift(std::vector<double>& x, int parity, double factor) {
  const int n = static_cast<int>(x.size());
  for (int i = parity; i < n; i += 2) x[i] += factor * (x[Mirror(i - 1, n)] + x[Mirror(i + 1, n)]);
}

}  // namespace

void Analyze97(const float* in, int n, float* low, float* high) {
  if (n <= 0) return;
  if (n == 1) {
    low[0] = in[0];
    return;
  }
  std::vector<double> x(in, in + n);
  Lift(x, 1, kAlpha);
  Lift(x, 0, kBeta);
  Lift(x, 1, kGamma);
  Lift(x, 0, kDelta);
  for (int i = 0; i < n; i += 2) low[i / 2] = static_cast<float>(x[i] / kK);
  for (int i = 1; i < n; i += 2) high[i / 2] = static_cast<float>(x[i] * kK / 2);
}

void Synthesize97(const float* low, const float* high, int n, float* out) {
  if (n <= 0) return;
  if (n == 1) {
    out[0] = low[0];
    return;
  }
  std::vector<double> x(n);
  for (int i = 0; i < n; i += 2) x[i] = low[i / 2] * kK;
  for (int i = 1; i < n; i += 2) x[i] = 2 * high[i / 2] / kK;
  Lift(x, 0, -kDelta);
  Lift(x, 1, -kGamma);
  Lift(x, 0, -kBeta);
  Lift(x, 1, -kAlpha);
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(x[i]);
}

namespace {

// A rectangle of floats, row after row.
struct Plane {
  int width = 0;
  int height = 0;
  std::vector<float> v;
  Plane() = default;
  Plane(int w, int h) : width(w), height(h), v(static_cast<size_t>(w) * h) {}
  float* row(int r) { return v.data() + static_cast<size_t>(r) * width; }
  const float* row(int r) const { return v.data() + static_cast<size_t>(r) * width; }
};

// Splits every row of p into a low plane and a high plane.
void SplitRows(const Plane& p, Plane& low, Plane& high) {
  low = Plane(p.width - p.width / 2, p.height);
  high = Plane(p.width / 2, p.height);
  for (int r = 0; r < p.height; ++r) Analyze97(p.row(r), p.width, low.row(r), high.row(r));
}

// Splits every column of p into a low (top) plane and a high (bottom) plane.
void SplitColumns(const Plane& p, Plane& low, Plane& high) {
  low = Plane(p.width, p.height - p.height / 2);
  high = Plane(p.width, p.height / 2);
  std::vector<float> column(p.height), lo(low.height), hi(high.height + 1);
  for (int c = 0; c < p.width; ++c) {
    for (int r = 0; r < p.height; ++r) column[r] = p.row(r)[c];
    Analyze97(column.data(), p.height, lo.data(), hi.data());
    for (int r = 0; r < low.height; ++r) low.row(r)[c] = lo[r];
    for (int r = 0; r < high.height; ++r) high.row(r)[c] = hi[r];
  }
}

Plane JoinRows(const Plane& low, const Plane& high) {
  Plane out(low.width + high.width, low.height);
  for (int r = 0; r < out.height; ++r) Synthesize97(low.row(r), high.row(r), out.width, out.row(r));
  return out;
}

Plane JoinColumns(const Plane& low, const Plane& high) {
  Plane out(low.width, low.height + high.height);
  std::vector<float> lo(low.height), hi(high.height + 1), column(out.height);
  for (int c = 0; c < out.width; ++c) {
    for (int r = 0; r < low.height; ++r) lo[r] = low.row(r)[c];
    for (int r = 0; r < high.height; ++r) hi[r] = high.row(r)[c];
    Synthesize97(lo.data(), hi.data(), out.height, column.data());
    for (int r = 0; r < out.height; ++r) out.row(r)[c] = column[r];
  }
  return out;
}

void StoreBand(const Geometry& geometry, int band, Plane&& p, BandCoefficients& bands) {
  // The split rules are the geometry's own; a mismatch is a programming error.
  const Band& b = geometry.bands[band];
  if (p.width != b.width || p.height != b.height) p = Plane(b.width, b.height);
  bands[band] = std::move(p.v);
}

Plane LoadBand(const Geometry& geometry, int band, const BandCoefficients& bands) {
  const Band& b = geometry.bands[band];
  Plane p(b.width, b.height);
  if (bands[band].size() == p.v.size()) p.v = bands[band];
  return p;
}

}  // namespace

void AnalyzeComponent(const Geometry& geometry, int component, const float* picture, ptrdiff_t stride,
                      BandCoefficients& bands) {
  const int w = geometry.componentWidth(component);
  const int h = geometry.height;
  Plane current(w, h);
  for (int r = 0; r < h; ++r) std::copy(picture + r * stride, picture + r * stride + w, current.row(r));

  Plane low, high;
  SplitRows(current, low, high);
  StoreBand(geometry, component, std::move(high), bands);
  current = std::move(low);
  for (int level = 1; level <= kLevels - 1; ++level) {
    Plane lo, hi, ll, lh, hl, hh;
    SplitRows(current, lo, hi);
    SplitColumns(lo, ll, lh);
    SplitColumns(hi, hl, hh);
    StoreBand(geometry, component + 3 * (3 * level - 2), std::move(hh), bands);
    StoreBand(geometry, component + 3 * (3 * level - 1), std::move(hl), bands);
    StoreBand(geometry, component + 3 * (3 * level), std::move(lh), bands);
    current = std::move(ll);
  }
  StoreBand(geometry, component + 39, std::move(current), bands);
}

void SynthesizeComponent(const Geometry& geometry, int component, const BandCoefficients& bands, float* picture,
                         ptrdiff_t stride) {
  Plane current = LoadBand(geometry, component + 39, bands);
  for (int level = kLevels - 1; level >= 1; --level) {
    const Plane hh = LoadBand(geometry, component + 3 * (3 * level - 2), bands);
    const Plane hl = LoadBand(geometry, component + 3 * (3 * level - 1), bands);
    const Plane lh = LoadBand(geometry, component + 3 * (3 * level), bands);
    current = JoinRows(JoinColumns(current, lh), JoinColumns(hl, hh));
  }
  current = JoinRows(current, LoadBand(geometry, component, bands));
  for (int r = 0; r < current.height; ++r) std::copy(current.row(r), current.row(r) + current.width, picture + r * stride);
}

namespace {

// Energy of the sequence of n samples that a unit impulse in the middle of
// the band reached by `path` synthesises to. path[j] tells whether split j
// (outermost first) takes the high part.
double PathGain(int n, const std::vector<bool>& path) {
  std::vector<int> lengths{n};
  for (bool high : path) lengths.push_back(high ? lengths.back() / 2 : lengths.back() - lengths.back() / 2);
  std::vector<float> v(std::max(lengths.back(), 1), 0.0f);
  v[v.size() / 2] = 1.0f;
  for (int j = static_cast<int>(path.size()) - 1; j >= 0; --j) {
    const int len = lengths[j];
    std::vector<float> zero(len, 0.0f), out(len);
    if (path[j])
      Synthesize97(zero.data(), v.data(), len, out.data());
    else
      Synthesize97(v.data(), zero.data(), len, out.data());
    v = std::move(out);
  }
  double energy = 0;
  for (float s : v) energy += static_cast<double>(s) * s;
  return energy;
}

}  // namespace

std::array<double, kBandCount> BandSynthesisGains(const Geometry& geometry) {
  std::array<double, kBandCount> gains{};
  for (int band = 0; band < kBandCount; ++band) {
    const int c = band % 3;
    const int k = band / 3;
    const int w = geometry.componentWidth(c);
    const int h = geometry.height;
    std::vector<bool> horizontal{k == 0};
    std::vector<bool> vertical;
    if (k != 0) {
      const int level = BandLevel(band);
      const int last = level == kLowBandLevel ? kLevels - 1 : level;
      for (int l = 1; l <= last; ++l) {
        const bool at = l == level;
        const int kind = k - 3 * (l - 1);  // 1 high-high, 2 horizontally high, 3 vertically high at level l
        horizontal.push_back(at && (kind == 1 || kind == 2));
        vertical.push_back(at && (kind == 1 || kind == 3));
      }
    }
    gains[band] = PathGain(w, horizontal) * (vertical.empty() ? 1.0 : PathGain(h, vertical));
  }
  return gains;
}

}  // namespace brantel::ondrel
