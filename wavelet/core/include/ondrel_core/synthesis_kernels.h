// Kernels of the inverse transform: the one-dimensional CDF 9/7 synthesis in
// 16-bit fixed point.
//
// A sequence of n samples X is the low samples L at even positions and the
// high samples H at odd ones (X[2j] = L[j], X[2j + 1] = H[j]), extended by
// mirroring about its first and last samples. Then
//   hi(p)  = p >> 16 (arithmetic) of the 32-bit product p
//   Y[e]   = 4 * ( hi(18270*X[e]) - hi(8745*(X[e-1]+X[e+1]))
//                + hi(-942*(X[e-2]+X[e+2])) - hi(-552*(X[e-3]+X[e+3])) )
//   Y[o]   = 4 * ( hi(19757*X[o]) + hi(9687*(X[o-1]+X[o+1]))
//                + hi(-2562*(X[o-2]+X[o+2])) + hi(-1494*(X[o-3]+X[o+3]))
//                + hi(877*(X[o-4]+X[o+4])) )
// for even e and odd o. Every sum, the pair sums included, wraps to 16 bits,
// and the final * 4 is a wrapping 16-bit shift. Subtracting hi(-552 * s) is
// not the same as adding hi(552 * s) (the rounding of the high half
// differs); keep it as written. pmulhw gives hi(c * s) exactly.
//
// Written out per pair j (outputs 2j and 2j + 1), the taps fall on the two
// bands directly:
//   Y[2j]     from L[j-1 .. j+1] and H[j-2 .. j+1]
//   Y[2j + 1] from L[j-1 .. j+2] and H[j-2 .. j+2]
// so the kernels read the bands as they are, with no interleaved copy, and
// produce one even and one odd output vector per step.
//
// The definition (interleaved input, one sample at a time):
//   Synth97Interleaved_C  one sequence, positions contiguous;
//   Synth97Lanes4_C       four sequences interleaved, position i of lane l at
//                         i * 4 + l (what the encoder's tests check their
//                         analysis against).
// The working kernels, a plain reference and one version per instruction set:
//   row       one sequence from its extended low and high rows;
//   columns   `lanes` sequences side by side (the lanes are columns), the
//             rows of each band given by pointers, so the caller maps the
//             mirrored rows without copying them;
//   scale     a band row times its multiplier (wrapping), the input of a row.
// The vector kernels take whole vectors; a length that is not a multiple of
// the vector ends with one more vector that overlaps the previous one
// (recomputing identical values), and what is shorter than one vector goes
// to the next narrower kernel, down to the plain one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::ondrel {

inline constexpr int kSynthesisLanes = 4;
inline constexpr int kSynthesisExtension = 4;  // positions of symmetric extension on each side

// Pairs of a sequence of n outputs: the number of low samples, n - n / 2.
inline constexpr int SynthesisPairs(int n) { return n - n / 2; }

// x: n + 8 values (X[-4] first, the extension filled); y: n values. n >= 1.
void Synth97Interleaved_C(const int16_t* x, int n, int16_t* y);
// x: (n + 8) * 4 values (X[-4] first), y: n * 4 values; n >= 1.
void Synth97Lanes4_C(const int16_t* x, int n, int16_t* y);

// One sequence of n >= 1 outputs. low points at L[0] and low[-1 ..
// SynthesisPairs(n) + 1] must hold the low samples, mirrored beyond the
// band; high likewise for H, over high[-2 .. SynthesisPairs(n) + 1].
// Writes exactly y[0 .. n).
using Synth97RowFn = void (*)(const int16_t* low, const int16_t* high, int n, int16_t* y);

// `lanes` sequences of `rows` outputs each, starting at an even position:
// low[k] is the row holding L[k] (k = -1 .. SynthesisPairs(rows) + 1, rows
// mirrored by the caller), high[k] the row holding H[k] (k = -2 ..
// SynthesisPairs(rows) + 1), each read at [0, lanes). Output row i goes to y + i * yStride, exactly lanes values.
// The output must not overlap any input row.
using Synth97ColumnsFn = void (*)(const int16_t* const* low, const int16_t* const* high, int rows, int lanes,
                                  int16_t* y, ptrdiff_t yStride);

// dst[i] = src[i] * m for i < n, the product wrapping to 16 bits; dst and
// src do not overlap.
using ScaleSamplesFn = void (*)(const int16_t* src, int m, int n, int16_t* dst);

void Synth97Row_C(const int16_t* low, const int16_t* high, int n, int16_t* y);
void Synth97Row_SSE2(const int16_t* low, const int16_t* high, int n, int16_t* y);
void Synth97Row_AVX2(const int16_t* low, const int16_t* high, int n, int16_t* y);

void Synth97Columns_C(const int16_t* const* low, const int16_t* const* high, int rows, int lanes, int16_t* y,
                      ptrdiff_t yStride);
void Synth97Columns_SSE2(const int16_t* const* low, const int16_t* const* high, int rows, int lanes, int16_t* y,
                         ptrdiff_t yStride);
void Synth97Columns_AVX2(const int16_t* const* low, const int16_t* const* high, int rows, int lanes, int16_t* y,
                         ptrdiff_t yStride);

void ScaleSamples_C(const int16_t* src, int m, int n, int16_t* dst);
void ScaleSamples_SSE2(const int16_t* src, int m, int n, int16_t* dst);
void ScaleSamples_AVX2(const int16_t* src, int m, int n, int16_t* dst);

struct SynthesisKernels {
  Synth97RowFn row = Synth97Row_C;
  Synth97ColumnsFn columns = Synth97Columns_C;
  ScaleSamplesFn scale = ScaleSamples_C;
};

// The table of a set: the plain entries, overridden by SSE2 and then AVX2 up
// to `isa`.
const SynthesisKernels& SynthesisKernelsFor(brantel::KernelIsa isa);
// The table of this process (brantel::ProcessKernelIsa()), chosen once.
const SynthesisKernels& Synthesis();

// Index of the sample that extended position i (-4 <= i < n + 4) mirrors:
// X[-k] = X[k] and X[n - 1 + k] = X[n - 1 - k]. For n below 5 the mirror
// is applied again until the index lands inside (a single sample repeats).
int MirrorIndex(int i, int n);

}  // namespace brantel::ondrel
