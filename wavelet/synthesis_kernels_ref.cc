/*
 * Scalar form of the 9/7 synthesis, to which the SSE2 kernels hand their leftover positions and
 * lanes, together with the mirror index used for the symmetric extension and the run-time choice
 * of kernels. Row and column kernels share one per-sample routine and differ only in the step
 * between neighbouring positions.
 */
#include <winapi/cpu.h>

#include "synthesis_kernels.h"

namespace ondrel {

namespace {

// The arithmetic shift rounds toward minus infinity, so Hi(-552) is -1 while Hi(552) is 0; the
// sign of each tap must stay as written.
inline int Hi(int32_t product) { return product >> 16; }
inline int Wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Output position of parity `odd` from the extended input around c, whose
// neighbours are `step` values apart.
inline int16_t Synth97Sample(const int16_t* c, ptrdiff_t step, bool odd) {
  auto pair = [&](int k) { return Wrap16(c[-k * step] + c[k * step]); };
  // Each pair is wrapped to 16 bits before it is multiplied, so every product fits in 32 bits.
  const int sum = odd ? Hi(19757 * c[0]) + Hi(9687 * pair(1)) + Hi(-2562 * pair(2)) + Hi(-1494 * pair(3)) +
                            Hi(877 * pair(4))
                      : Hi(18270 * c[0]) - Hi(8745 * pair(1)) + Hi(-942 * pair(2)) - Hi(-552 * pair(3));
  return static_cast<int16_t>(static_cast<uint16_t>(sum * 4));
}

}  // namespace

void Synth97Row_C(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension;
  for (int i = 0; i < n; ++i) y[i] = Synth97Sample(X + i, 1, i & 1);
}

void Synth97Columns_C(const int16_t* x, ptrdiff_t xStride, int n, int lanes, int16_t* y, ptrdiff_t yStride) {
  const int16_t* X = x + kSynthesisExtension * xStride;
  for (int i = 0; i < n; ++i)
    for (int l = 0; l < lanes; ++l) y[i * yStride + l] = Synth97Sample(X + i * xStride + l, xStride, i & 1);
}

void InterleaveScaled_C(const int16_t* low, int mLow, const int16_t* high, int mHigh, int pairs, int16_t* x) {
  for (int j = 0; j < pairs; ++j) {
    x[2 * j] = static_cast<int16_t>(static_cast<uint16_t>(low[j] * mLow));
    x[2 * j + 1] = static_cast<int16_t>(static_cast<uint16_t>(high[j] * mHigh));
  }
}

void Synth97Lanes4_C(const int16_t* x, int n, int16_t* y) {
  Synth97Columns_C(x, kSynthesisLanes, n, kSynthesisLanes, y, kSynthesisLanes);
}

int MirrorIndex(int i, int n) {
  if (n <= 1) return 0;
  const int period = 2 * (n - 1);
  // Folds i into one period of the mirrored sequence: n = 5, i = 7 gives period 8 and then 8 - 7 =
  // 1, so X[7] copies X[1].
  i %= period;
  if (i < 0) i += period;
  return i < n ? i : period - i;
}

SynthesisKernels ChooseSynthesisKernels(const winapi::CpuFeatures& cpu) {
  SynthesisKernels k;
  if (cpu.sse2) {
    k.row = Synth97Row_SSE2;
    k.columns = Synth97Columns_SSE2;
    k.interleave = InterleaveScaled_SSE2;
  }
  // AVX2 replaces only row and columns; interleave keeps the SSE2 or plain choice.
  if (cpu.avx2) {
    k.row = Synth97Row_AVX2;
    k.columns = Synth97Columns_AVX2;
  }
  return k;
}

}  // namespace ondrel
