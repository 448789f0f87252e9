// Kernels of the inverse transform: the one-dimensional CDF 9/7 synthesis in
// 16-bit fixed point.
//
// A sequence of n samples is synthesised from its extended input X[-4] ..
// X[n + 3] (n + 8 positions, the caller fills the symmetric extension):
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
// Three shapes of the same arithmetic:
//   row      one sequence, positions contiguous (horizontal passes);
//   columns  `lanes` sequences side by side, position i of lane l at
//            x[i * stride + l] (vertical passes: the lanes are columns);
//   lanes4   four lanes interleaved, position i of lane l at i * 4 + l (the
//            definition the encoder's tests check their analysis against).
// The vector kernels handle whole vectors only and hand the rest (the last
// positions of a row, the last lanes of a column strip) to the next narrower
// kernel, down to the plain one, so every tail goes through one code path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace winapi {
struct CpuFeatures;
}

namespace ondrel {

inline constexpr int kSynthesisLanes = 4;
inline constexpr int kSynthesisExtension = 4;  // positions of symmetric extension on each side

// x: n + 8 values (X[-4] first); y: n values. n >= 1.
using Synth97RowFn = void (*)(const int16_t* x, int n, int16_t* y);
// x: row X[-4] of `lanes` values, rows xStride apart (n + 8 rows); y: row
// Y[0], rows yStride apart (n rows). Writes exactly lanes values per row.
using Synth97ColumnsFn = void (*)(const int16_t* x, ptrdiff_t xStride, int n, int lanes, int16_t* y,
                                  ptrdiff_t yStride);
// X[2j] = low[j] * mLow, X[2j + 1] = high[j] * mHigh for j < pairs (products
// wrap to 16 bits).
using InterleaveScaledFn = void (*)(const int16_t* low, int mLow, const int16_t* high, int mHigh, int pairs,
                                    int16_t* x);

void Synth97Row_C(const int16_t* x, int n, int16_t* y);
void Synth97Row_SSE2(const int16_t* x, int n, int16_t* y);
void Synth97Row_AVX2(const int16_t* x, int n, int16_t* y);

void Synth97Columns_C(const int16_t* x, ptrdiff_t xStride, int n, int lanes, int16_t* y, ptrdiff_t yStride);
void Synth97Columns_SSE2(const int16_t* x, ptrdiff_t xStride, int n, int lanes, int16_t* y, ptrdiff_t yStride);
void Synth97Columns_AVX2(const int16_t* x, ptrdiff_t xStride, int n, int lanes, int16_t* y, ptrdiff_t yStride);

void InterleaveScaled_C(const int16_t* low, int mLow, const int16_t* high, int mHigh, int pairs, int16_t* x);
void InterleaveScaled_SSE2(const int16_t* low, int mLow, const int16_t* high, int mHigh, int pairs, int16_t* x);

// x: (n + 8) * 4 values (X[-4] first), y: n * 4 values; n >= 1.
void Synth97Lanes4_C(const int16_t* x, int n, int16_t* y);

struct SynthesisKernels {
  Synth97RowFn row = Synth97Row_C;
  Synth97ColumnsFn columns = Synth97Columns_C;
  InterleaveScaledFn interleave = InterleaveScaled_C;
};

// Chooses the kernels for a processor once; the plain ones are the fallback
// for every entry.
SynthesisKernels ChooseSynthesisKernels(const winapi::CpuFeatures& cpu);

// Index of the sample that extended position i (-4 <= i < n + 4) mirrors:
// X[-k] = X[k] and X[n - 1 + k] = X[n - 1 - k]. For n below 5 the mirror
// is applied again until the index lands inside (a single sample repeats).
int MirrorIndex(int i, int n);

}  // namespace ondrel
