/*
 * Scalar 9/7 synthesis using the same 16-bit arithmetic as the SSE2 and AVX2 kernels, plus the
 * table that chooses among them. Each output sample adds the high halves of tap products over
 * symmetric pairs of neighbours. The pair sums and the total wrap to 16 bits, and the total is
 * then multiplied by four. The row and column forms read two bands, while the interleaved forms
 * read one sequence. Inputs must already hold mirrored positions beyond their edges, and
 * MirrorIndex gives the sources of those positions.
 */
#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

namespace {

// Keeps the upper 16 bits of the 32-bit product, as _mm_mulhi_epi16 does per lane, so negative
// products round toward minus infinity.
inline int Hi(int32_t product) { return product >> 16; }
// Each pair sum wraps like a 16-bit vector add, so these results match the SIMD kernels even when
// a sum overflows.
inline int Wrap16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
inline int16_t Times4(int sum) { return static_cast<int16_t>(static_cast<uint16_t>(sum * 4)); }

// Output position of parity `odd` from the interleaved input around c, whose
// neighbours are `step` values apart.
inline int16_t InterleavedSample(const int16_t* c, ptrdiff_t step, bool odd) {
  auto pair = [&](int k) { return Wrap16(c[-k * step] + c[k * step]); };
  const int sum = odd ? Hi(19757 * c[0]) + Hi(9687 * pair(1)) + Hi(-2562 * pair(2)) + Hi(-1494 * pair(3)) +
                            Hi(877 * pair(4))
                      : Hi(18270 * c[0]) - Hi(8745 * pair(1)) + Hi(-942 * pair(2)) - Hi(-552 * pair(3));
  return Times4(sum);
}

// The same two formulas on the bands: l(k) = L[j + k], h(k) = H[j + k].
template <typename Low, typename High>
inline int16_t EvenSample(Low l, High h) {
  return Times4(Hi(18270 * l(0)) - Hi(8745 * Wrap16(h(-1) + h(0))) + Hi(-942 * Wrap16(l(-1) + l(1))) -
                Hi(-552 * Wrap16(h(-2) + h(1))));
}

template <typename Low, typename High>
inline int16_t OddSample(Low l, High h) {
  return Times4(Hi(19757 * h(0)) + Hi(9687 * Wrap16(l(0) + l(1))) + Hi(-2562 * Wrap16(h(-1) + h(1))) +
                Hi(-1494 * Wrap16(l(-1) + l(2))) + Hi(877 * Wrap16(h(-2) + h(2))));
}

}  // namespace

void Synth97Interleaved_C(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension;
  for (int i = 0; i < n; ++i) y[i] = InterleavedSample(X + i, 1, i & 1);
}

void Synth97Lanes4_C(const int16_t* x, int n, int16_t* y) {
  const int16_t* X = x + kSynthesisExtension * kSynthesisLanes;
  for (int i = 0; i < n; ++i)
    for (int l = 0; l < kSynthesisLanes; ++l)
      y[i * kSynthesisLanes + l] = InterleavedSample(X + i * kSynthesisLanes + l, kSynthesisLanes, i & 1);
}

void Synth97Row_C(const int16_t* low, const int16_t* high, int n, int16_t* y) {
  for (int i = 0; i < n; ++i) {
    // Output i uses pair j = i >> 1. For example, i = 5 gives j = 2 and reads low[1 .. 4] and
    // high[0 .. 4], so the caller must supply extended band edges.
    const int j = i >> 1;
    auto l = [&](int k) { return static_cast<int>(low[j + k]); };
    auto h = [&](int k) { return static_cast<int>(high[j + k]); };
    y[i] = (i & 1) ? OddSample(l, h) : EvenSample(l, h);
  }
}

void Synth97Columns_C(const int16_t* const* low, const int16_t* const* high, int rows, int lanes, int16_t* y,
                      ptrdiff_t yStride) {
  for (int i = 0; i < rows; ++i) {
    const int j = i >> 1;
    int16_t* out = y + i * yStride;
    for (int x = 0; x < lanes; ++x) {
      auto l = [&](int k) { return static_cast<int>(low[j + k][x]); };
      auto h = [&](int k) { return static_cast<int>(high[j + k][x]); };
      out[x] = (i & 1) ? OddSample(l, h) : EvenSample(l, h);
    }
  }
}

void ScaleSamples_C(const int16_t* src, int m, int n, int16_t* dst) {
  for (int i = 0; i < n; ++i) dst[i] = static_cast<int16_t>(static_cast<uint16_t>(src[i] * m));
}

// Reflects about both ends without repeating the end samples, with period 2(n - 1). For n = 5,
// both i = -2 and i = 6 map to 2.
int MirrorIndex(int i, int n) {
  if (n <= 1) return 0;
  const int period = 2 * (n - 1);
  i %= period;
  if (i < 0) i += period;
  return i < n ? i : period - i;
}

namespace {

// Each higher ISA level overwrites the entries set for the level below, which depends on the
// enum's ordering. Below SSE2 the table stays default-constructed.
SynthesisKernels BuildSynthesisKernels(brantel::KernelIsa isa) {
  SynthesisKernels k;
  if (isa < brantel::KernelIsa::kSse2) return k;
  k.row = Synth97Row_SSE2;
  k.columns = Synth97Columns_SSE2;
  k.scale = ScaleSamples_SSE2;
  if (isa < brantel::KernelIsa::kAvx2) return k;
  k.row = Synth97Row_AVX2;
  k.columns = Synth97Columns_AVX2;
  k.scale = ScaleSamples_AVX2;
  return k;
}

}  // namespace

const SynthesisKernels& SynthesisKernelsFor(brantel::KernelIsa isa) {
  return brantel::KernelTableFor<SynthesisKernels, BuildSynthesisKernels>(isa);
}

const SynthesisKernels& Synthesis() {
  // The set is chosen from the process's ISA on the first call and reused on every later call.
  static const SynthesisKernels& chosen = SynthesisKernelsFor(brantel::ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::ondrel
