// Kernels of the inverse transform: the one-dimensional CDF 9/7 synthesis in
// 16-bit fixed point, run on four independent lanes at once (four rows of a
// horizontal pass or four columns of a vertical pass).
//
// Lane layout: sample i of lane l sits at index i * 4 + l, so one position
// of all four lanes is one 64-bit group, the shape a four-wide multiply-high
// implementation loads directly. The input holds the extended sequence
// X[-4] .. X[n + 3] (n + 8 positions); the output receives Y[0] .. Y[n - 1].
//
// Arithmetic, exactly as the format defines it (Q14 taps):
//   hi(p)  = p >> 16 (arithmetic) of the 32-bit product p
//   Y[e]   = 4 * ( hi(18270*X[e]) - hi(8745*(X[e-1]+X[e+1]))
//                + hi(-942*(X[e-2]+X[e+2])) - hi(-552*(X[e-3]+X[e+3])) )
//   Y[o]   = 4 * ( hi(19757*X[o]) + hi(9687*(X[o-1]+X[o+1]))
//                + hi(-2562*(X[o-2]+X[o+2])) + hi(-1494*(X[o-3]+X[o+3]))
//                + hi(877*(X[o-4]+X[o+4])) )
// Every sum, the pair sums included, wraps to 16 bits, and the final * 4 is
// a wrapping 16-bit shift. Subtracting hi(-552 * s) is not the same as adding
// hi(552 * s) (the rounding of the high half differs); keep it as written.
#pragma once

#include <cstdint>

namespace winapi {
struct CpuFeatures;
}

namespace ondrel {

inline constexpr int kSynthesisLanes = 4;
inline constexpr int kSynthesisExtension = 4;  // positions of symmetric extension on each side

// x: (n + 8) * 4 values (X[-4] first), y: n * 4 values; n >= 1.
using Synth97Lanes4Fn = void (*)(const int16_t* x, int n, int16_t* y);

// The plain reference.
void Synth97Lanes4_C(const int16_t* x, int n, int16_t* y);
// SSE2: two positions per register; bit-exact with the reference.
void Synth97Lanes4_SSE2(const int16_t* x, int n, int16_t* y);

struct SynthesisKernels {
  Synth97Lanes4Fn synth97 = Synth97Lanes4_C;
};

// Chooses the kernels for a processor once; the plain ones are the fallback
// for every entry.
SynthesisKernels ChooseSynthesisKernels(const winapi::CpuFeatures& cpu);

// Index of the sample that extended position i (-4 <= i < n + 4) mirrors:
// X[-k] = X[k] and X[n - 1 + k] = X[n - 1 - k]. For n below 5 the mirror
// is applied again until the index lands inside (a single sample repeats).
int MirrorIndex(int i, int n);

}  // namespace ondrel
