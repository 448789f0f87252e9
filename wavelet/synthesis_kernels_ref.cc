#include <winapi/cpu.h>

#include "synthesis_kernels.h"

namespace ondrel {

namespace {

inline int Hi(int32_t product) { return product >> 16; }
inline int Wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

}  // namespace

void Synth97Lanes4_C(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension * kSynthesisLanes;  // X[0] of lane 0
  for (int i = 0; i < n; ++i) {
    for (int l = 0; l < kSynthesisLanes; ++l) {
      auto at = [&](int k) { return static_cast<int>(X[(i + k) * kSynthesisLanes + l]); };
      auto pair = [&](int k) { return Wrap16(at(-k) + at(k)); };
      int sum;
      if ((i & 1) == 0) {
        sum = Hi(18270 * at(0)) - Hi(8745 * pair(1));
        sum = Wrap16(sum) + Hi(-942 * pair(2));
        sum = Wrap16(sum) - Hi(-552 * pair(3));
      } else {
        sum = Hi(19757 * at(0)) + Hi(9687 * pair(1));
        sum = Wrap16(sum) + Hi(-2562 * pair(2));
        sum = Wrap16(sum) + Hi(-1494 * pair(3));
        sum = Wrap16(sum) + Hi(877 * pair(4));
      }
      y[i * kSynthesisLanes + l] = static_cast<int16_t>(static_cast<uint16_t>(sum << 2));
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
  (void)cpu;  // only the plain kernel so far
  return SynthesisKernels{};
}

}  // namespace ondrel
