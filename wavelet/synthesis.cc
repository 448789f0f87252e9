#include "synthesis.h"

#include <algorithm>
#include <cstring>

namespace ondrel {

namespace {

constexpr int E = kSynthesisExtension;
// Columns of a vertical pass synthesised together: the strip's input is
// copied to scratch first, so the output may go straight back into the plane.
constexpr int kColumnStrip = 64;

inline int16_t MulWrap(int16_t x, int m) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(x) * m));
}

// Fills the extension positions X[-4..-1] and X[n..n+3] of a sequence whose
// positions are `step` values apart by mirroring about the first and last
// samples; x points at X[-4]; `count` values per position.
void ExtendSymmetric(int16_t* x, int n, ptrdiff_t step, int count) {
  int16_t* X = x + E * step;
  for (int k = 1; k <= E; ++k) {
    std::memcpy(X + (-k) * step, X + MirrorIndex(-k, n) * step, count * sizeof(int16_t));
    std::memcpy(X + (n - 1 + k) * step, X + MirrorIndex(n - 1 + k, n) * step, count * sizeof(int16_t));
  }
}

// The same for one row; X points at X[0].
inline void ExtendRow(int16_t* X, int n) {
  if (n >= E + 1) {
    for (int k = 1; k <= E; ++k) {
      X[-k] = X[k];
      X[n - 1 + k] = X[n - 1 - k];
    }
  } else {
    ExtendSymmetric(X - E, n, 1, 1);
  }
}

}  // namespace

void DequantiseLowBand(int16_t* plane, ptrdiff_t stride, int width, int height, uint16_t q) {
  for (int r = 0; r < height; ++r) {
    int16_t* row = plane + r * stride;
    for (int x = 0; x < width; ++x) {
      int32_t p = static_cast<int32_t>(row[x]) * static_cast<int32_t>(q);
      if (p < 0) p += 3;
      row[x] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(p >> 2)));
    }
  }
}

size_t SynthesisScratchBytes(int maxLength) {
  const size_t n = static_cast<size_t>(std::max(maxLength, 0));
  return sizeof(int16_t) * kColumnStrip * (n + 2 * E);
}

int LongestSynthesis(const Geometry& geometry, bool lineDoubling) {
  return std::max(geometry.width, lineDoubling ? 2 * geometry.height : geometry.height);
}

void SynthesizeRows(const int16_t* low, int mLow, int nLow, const int16_t* high, int mHigh, int nHigh,
                    int16_t* dst, ptrdiff_t stride, int rows, int16_t* scratch, const SynthesisKernels& kernels) {
  const int n = nLow + nHigh;
  if (n <= 0 || rows <= 0) return;
  int16_t* X = scratch + E;
  const int pairs = std::min(nLow, nHigh);
  for (int r = 0; r < rows; ++r) {
    const int16_t* lo = low + r * stride;
    const int16_t* hi = high + r * stride;
    // The whole row is read into scratch before its output is written, so
    // dst may be the row's own low and high samples.
    kernels.interleave(lo, mLow, hi, mHigh, pairs, X);
    for (int j = pairs; j < nLow && 2 * j < n; ++j) X[2 * j] = MulWrap(lo[j], mLow);
    for (int j = pairs; j < nHigh && 2 * j + 1 < n; ++j) X[2 * j + 1] = MulWrap(hi[j], mHigh);
    ExtendRow(X, n);
    kernels.row(scratch, n, dst + r * stride);
  }
}

void SynthesizeColumns(const int16_t* low, int nLow, const int16_t* high, int nHigh, int16_t* dst,
                       ptrdiff_t stride, int columns, int16_t* scratch, const SynthesisKernels& kernels) {
  const int n = nLow + nHigh;
  if (n <= 0 || columns <= 0) return;
  constexpr int S = kColumnStrip;
  int16_t* X = scratch + E * S;
  for (int c0 = 0; c0 < columns; c0 += S) {
    const int lanes = std::min(S, columns - c0);
    const size_t bytes = lanes * sizeof(int16_t);
    for (int j = 0; j < nLow && 2 * j < n; ++j) std::memcpy(X + (2 * j) * S, low + j * stride + c0, bytes);
    for (int j = 0; j < nHigh && 2 * j + 1 < n; ++j) {
      if (high != nullptr)
        std::memcpy(X + (2 * j + 1) * S, high + j * stride + c0, bytes);
      else
        std::memset(X + (2 * j + 1) * S, 0, bytes);
    }
    ExtendSymmetric(scratch, n, S, lanes);
    kernels.columns(scratch, S, n, lanes, dst + c0, stride);
  }
}

void InverseTransformComponent(const Geometry& geometry, int component, int16_t* plane, const uint16_t* quant,
                               bool lineDoubling, int16_t* scratch, const SynthesisKernels& kernels,
                               int* outWidth, int* outHeight) {
  const ptrdiff_t stride = geometry.planeWidth[component];
  const auto& bands = geometry.bands;
  const Band& lowBand = bands[component + 39];
  int cw = 0;
  int ch = 0;
  if (lowBand.present) {
    cw = lowBand.width;
    ch = lowBand.height;
    DequantiseLowBand(plane, stride, cw, ch, quant[component + 39]);
    for (int level = 4; level >= std::max(geometry.scale, 1); --level) {
      const int hhIndex = component + 3 * (3 * level - 2);
      const int horIndex = component + 3 * (3 * level - 1);
      const int verIndex = component + 3 * (3 * level);
      const Band& hor = bands[horIndex];
      const Band& ver = bands[verIndex];
      const Band& hh = bands[hhIndex];
      int16_t* bottom = plane + ver.y * stride;
      // Top half: the current low part with the horizontally high band.
      SynthesizeRows(plane, 1, cw, plane + hor.x, HighBandMultiplier(quant[horIndex]), hor.width, plane, stride, ch,
                     scratch, kernels);
      // Bottom half: the vertically high band with the high-high band.
      SynthesizeRows(bottom, HighBandMultiplier(quant[verIndex]), ver.width, bottom + hh.x,
                     HighBandMultiplier(quant[hhIndex]), hh.width, bottom, stride, ver.height, scratch, kernels);
      const int ow = cw + hor.width;
      SynthesizeColumns(plane, ch, bottom, ver.height, plane, stride, ow, scratch, kernels);
      cw = ow;
      ch += ver.height;
    }
    if (geometry.scale == 0) {
      const Band& b0 = bands[component];
      SynthesizeRows(plane, 1, cw, plane + b0.x, HighBandMultiplier(quant[component]), b0.width, plane, stride, ch,
                     scratch, kernels);
      cw += b0.width;
    }
  }
  if (lineDoubling && ch > 0) {
    SynthesizeColumns(plane, ch, nullptr, ch, plane, stride, cw, scratch, kernels);
    ch *= 2;
  }
  if (outWidth) *outWidth = cw;
  if (outHeight) *outHeight = ch;
}

}  // namespace ondrel
