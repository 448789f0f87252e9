// The inputs of the synthesis kernels as the passes build them: a row's two
// bands copied out with their mirrored ends, and the row pointers of a
// vertical sequence with its mirrored rows. Both work out the mirror once
// per sequence length, so the per-row cost is a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

// Alignment of the pieces taken from scratch.
inline constexpr size_t kScratchAlign = 64;
// Band positions kept beyond each end: the kernels read low[-1 .. pairs +
// 1] and high[-2 .. pairs + 1]; row pointers keep a few more.
inline constexpr int kBandEdge = kSynthesisExtension;

// Hands out aligned pieces of a scratch area, one after another.
class ScratchCursor {
 public:
  explicit ScratchCursor(void* scratch) : at_(reinterpret_cast<uintptr_t>(scratch)) {}
  template <typename T>
  T* Take(size_t count) {
    at_ = (at_ + kScratchAlign - 1) & ~uintptr_t{kScratchAlign - 1};
    T* p = reinterpret_cast<T*>(at_);
    at_ += count * sizeof(T);
    return p;
  }

 private:
  uintptr_t at_;
};

// Where extended position i of a sequence of n samples reads from, as
// (parity, index): the low sample index / 2 when even, the high one when odd.
inline int MirroredPosition(int i, int n) { return (i >= 0 && i < n) ? i : MirrorIndex(i, n); }

// One row of n outputs prepared for Synth97RowFn: the low samples at
// low()[0 .. pairs) and the high ones at high()[0 .. n / 2), each with
// kBandEdge mirrored positions before and after.
class ExtendedRow {
 public:
  static size_t Bytes(int n) { return 2 * sizeof(int16_t) * (SynthesisPairs(n) + 2 * kBandEdge) + kScratchAlign; }

  ExtendedRow(int n, void* scratch) : n_(n), pairs_(SynthesisPairs(n)), highs_(n / 2) {
    const int span = pairs_ + 2 * kBandEdge;
    buffer_ = ScratchCursor(scratch).Take<int16_t>(2 * static_cast<size_t>(span));
    low_ = buffer_ + kBandEdge;
    high_ = buffer_ + span + kBandEdge;
    // Each position outside a band copies the sample its mirror lands on.
    auto source = [&](int position) {
      const int p = MirroredPosition(position, n_);
      return static_cast<int>(((p & 1) ? high_ : low_) + p / 2 - buffer_);
    };
    Add(low_ - 1, source(-2));
    Add(high_ - 2, source(-3));
    Add(high_ - 1, source(-1));
    for (int j = pairs_; j <= pairs_ + 1; ++j) Add(low_ + j, source(2 * j));
    for (int j = highs_; j <= pairs_ + 1; ++j) Add(high_ + j, source(2 * j + 1));
  }

  // Copies the bands of one row, multiplying each by its multiplier.
  void Load(const int16_t* low, int mLow, const int16_t* high, int mHigh, const SynthesisKernels& kernels) {
    Copy(low, mLow, pairs_, low_, kernels);
    Copy(high, mHigh, highs_, high_, kernels);
    for (int e = 0; e < edges_; ++e) buffer_[to_[e]] = buffer_[from_[e]];
  }

  const int16_t* low() const { return low_; }
  const int16_t* high() const { return high_; }

 private:
  static void Copy(const int16_t* src, int m, int count, int16_t* dst, const SynthesisKernels& kernels) {
    if (m == 1)
      std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(int16_t));
    else
      kernels.scale(src, m, count, dst);
  }
  void Add(int16_t* to, int from) {
    to_[edges_] = static_cast<int>(to - buffer_);
    from_[edges_] = from;
    ++edges_;
  }

  int n_;
  int pairs_;
  int highs_;
  int16_t* buffer_ = nullptr;
  int16_t* low_ = nullptr;
  int16_t* high_ = nullptr;
  int edges_ = 0;
  int to_[8] = {};
  int from_[8] = {};
};

// The row pointers of a vertical sequence of n outputs for
// Synth97ColumnsFn: low()[k] and high()[k] for k in [-kBandEdge, pairs +
// kBandEdge), the positions outside the bands pointing at their mirrors.
class MirroredRows {
 public:
  static size_t Bytes(int n) {
    return 2 * sizeof(const int16_t*) * (SynthesisPairs(n) + 2 * kBandEdge) + kScratchAlign;
  }

  MirroredRows(int n, ScratchCursor& cursor) : n_(n), pairs_(SynthesisPairs(n)) {
    const size_t span = static_cast<size_t>(pairs_) + 2 * kBandEdge;
    low_ = cursor.Take<const int16_t*>(2 * span) + kBandEdge;
    high_ = low_ + span;
  }

  // Low row i at lowBase + i * lowStride, high row i at highBase + i *
  // highStride (a stride of 0 repeats one row, e.g. a zero row).
  void Map(const int16_t* lowBase, ptrdiff_t lowStride, const int16_t* highBase, ptrdiff_t highStride) {
    auto row = [&](int position) {
      const int p = MirroredPosition(position, n_);
      return (p & 1) ? highBase + (p / 2) * highStride : lowBase + (p / 2) * lowStride;
    };
    for (int k = -kBandEdge; k < pairs_ + kBandEdge; ++k) {
      low_[k] = row(2 * k);
      high_[k] = row(2 * k + 1);
    }
  }

  const int16_t* const* low() const { return low_; }
  const int16_t* const* high() const { return high_; }

 private:
  int n_;
  int pairs_;
  const int16_t** low_ = nullptr;
  const int16_t** high_ = nullptr;
};

}  // namespace brantel::ondrel
