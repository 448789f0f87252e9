#include "synthesis.h"

#include <algorithm>
#include <cstring>

namespace ondrel {

namespace {

constexpr int L = kSynthesisLanes;
constexpr int E = kSynthesisExtension;

inline int16_t MulWrap(int16_t x, int m) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(x) * m));
}

// Fills the extension positions X[-4..-1] and X[n..n+3] of all lanes by
// mirroring about the first and last samples; x points at X[-4].
void ExtendSymmetric(int16_t* x, int n) {
  int16_t* X = x + E * L;
  for (int k = 1; k <= E; ++k) {
    std::memcpy(X + (-k) * L, X + MirrorIndex(-k, n) * L, L * sizeof(int16_t));
    std::memcpy(X + (n - 1 + k) * L, X + MirrorIndex(n - 1 + k, n) * L, L * sizeof(int16_t));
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
  return sizeof(int16_t) * L * ((n + 2 * E) + n);
}

int LongestSynthesis(const Geometry& geometry, bool lineDoubling) {
  return std::max(geometry.width, lineDoubling ? 2 * geometry.height : geometry.height);
}

void SynthesizeRows(const int16_t* low, int mLow, int nLow, const int16_t* high, int mHigh, int nHigh,
                    int16_t* dst, ptrdiff_t stride, int rows, int16_t* scratch, const SynthesisKernels& kernels) {
  const int n = nLow + nHigh;
  if (n <= 0 || rows <= 0) return;
  int16_t* x = scratch;
  int16_t* y = scratch + (n + 2 * E) * L;
  int16_t* X = x + E * L;
  for (int r0 = 0; r0 < rows; r0 += L) {
    const int lanes = std::min(L, rows - r0);
    if (lanes < L) std::memset(x, 0, sizeof(int16_t) * (n + 2 * E) * L);
    for (int l = 0; l < lanes; ++l) {
      const int16_t* lo = low + (r0 + l) * stride;
      const int16_t* hi = high + (r0 + l) * stride;
      for (int j = 0; j < nLow; ++j) X[(2 * j) * L + l] = MulWrap(lo[j], mLow);
      for (int j = 0; j < nHigh; ++j) X[(2 * j + 1) * L + l] = MulWrap(hi[j], mHigh);
    }
    ExtendSymmetric(x, n);
    kernels.synth97(x, n, y);
    for (int l = 0; l < lanes; ++l) {
      int16_t* out = dst + (r0 + l) * stride;
      for (int i = 0; i < n; ++i) out[i] = y[i * L + l];
    }
  }
}

void SynthesizeColumns(const int16_t* low, int nLow, const int16_t* high, int nHigh, int16_t* dst,
                       ptrdiff_t stride, int columns, int16_t* scratch, const SynthesisKernels& kernels) {
  const int n = nLow + nHigh;
  if (n <= 0 || columns <= 0) return;
  int16_t* x = scratch;
  int16_t* y = scratch + (n + 2 * E) * L;
  int16_t* X = x + E * L;
  for (int c0 = 0; c0 < columns; c0 += L) {
    const int lanes = std::min(L, columns - c0);
    if (lanes < L || high == nullptr) std::memset(x, 0, sizeof(int16_t) * (n + 2 * E) * L);
    for (int j = 0; j < nLow; ++j) std::memcpy(X + (2 * j) * L, low + j * stride + c0, lanes * sizeof(int16_t));
    if (high != nullptr)
      for (int j = 0; j < nHigh; ++j)
        std::memcpy(X + (2 * j + 1) * L, high + j * stride + c0, lanes * sizeof(int16_t));
    ExtendSymmetric(x, n);
    kernels.synth97(x, n, y);
    for (int i = 0; i < n; ++i) std::memcpy(dst + i * stride + c0, y + i * L, lanes * sizeof(int16_t));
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
