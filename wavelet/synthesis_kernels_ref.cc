#include <winapi/cpu.h>

#include "synthesis_kernels.h"

namespace ondrel {

namespace {

inline int Hi(int32_t product) { return product >> 16; }
inline int Wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

}  // namespace

// Pair sum of the samples k positions before and after, wrapped to 16 bits.
inline int Pair(const int16_t* c, int k, int l) {
  return Wrap16(c[-k * kSynthesisLanes + l] + c[k * kSynthesisLanes + l]);
}

void Synth97Lanes4_C(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension * kSynthesisLanes;  // X[0] of lane 0
  for (int i = 0; i < n; ++i) {
    const int16_t* c = X + i * kSynthesisLanes;
    int16_t* out = y + i * kSynthesisLanes;
    if ((i & 1) == 0) {
      for (int l = 0; l < kSynthesisLanes; ++l) {
        const int sum = Hi(18270 * c[l]) - Hi(8745 * Pair(c, 1, l)) + Hi(-942 * Pair(c, 2, l)) -
                        Hi(-552 * Pair(c, 3, l));
        out[l] = static_cast<int16_t>(static_cast<uint16_t>(sum * 4));
      }
    } else {
      for (int l = 0; l < kSynthesisLanes; ++l) {
        const int sum = Hi(19757 * c[l]) + Hi(9687 * Pair(c, 1, l)) + Hi(-2562 * Pair(c, 2, l)) +
                        Hi(-1494 * Pair(c, 3, l)) + Hi(877 * Pair(c, 4, l));
        out[l] = static_cast<int16_t>(static_cast<uint16_t>(sum * 4));
      }
    }
  }
}

int MirrorIndex(int i, int n) {
  if (n <= 1) return 0;
  const int period = 2 * (n - 1);
  i %= period;
  if (i < 0) i += period;
  return i < n ? i : period - i;
}

SynthesisKernels ChooseSynthesisKernels(const winapi::CpuFeatures& cpu) {
  SynthesisKernels k;
  if (cpu.sse2) k.synth97 = Synth97Lanes4_SSE2;
  return k;
}

}  // namespace ondrel
