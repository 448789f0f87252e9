// Brightness tables: each SIMD kernel takes the whole blocks of a row and the
// reference the remaining bytes.
#include "filters/brightness_kernels.h"

namespace brantel::vidora {

namespace {

template <BrightnessRowFn Simd, BrightnessRowFn Tail, int Block>
void AnyRow(std::uint8_t* row, int n, std::uint8_t even, std::uint8_t odd) {
  // With n 37 and Block 16, whole is 32: the SIMD kernel does 32 bytes and the reference does the
  // last 5; whole is even, so the tail starts on an even byte and the pattern stays in phase.
  int whole = n / Block * Block;
  if (whole > 0) Simd(row, whole, even, odd);
  if (n > whole) Tail(row + whole, n - whole, even, odd);
}

const BrightnessKernels kPlain{AddSaturateRow_C, SubSaturateRow_C};
const BrightnessKernels kSse2{AnyRow<AddSaturateRow_SSE2, AddSaturateRow_C, 16>,
                              AnyRow<SubSaturateRow_SSE2, SubSaturateRow_C, 16>};
const BrightnessKernels kAvx2{AnyRow<AddSaturateRow_AVX2, AddSaturateRow_C, 32>,
                              AnyRow<SubSaturateRow_AVX2, SubSaturateRow_C, 32>};

}  // namespace

const BrightnessKernels& BrightnessKernelsFor(KernelIsa isa) {
  const BrightnessKernels* k = &kPlain;
  // The checks run in rising order, so the highest set that isa reaches wins; below SSE2 the plain
  // table stays.
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  if (isa >= KernelIsa::kAvx2) k = &kAvx2;
  return *k;
}

const BrightnessKernels& Brightness() {
  static const BrightnessKernels& chosen = BrightnessKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
