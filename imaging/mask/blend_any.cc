// Blend tables: each SIMD kernel takes the whole blocks of a row and the
// reference the remaining pairs.
#include "mask/blend_kernels.h"

namespace brantel::vidora {

namespace {

// Splits a row between the two kernels: Simd takes the largest multiple of Block pairs and Tail
// takes the rest, starting 4 bytes per pair into the picture and one entry per pair into the
// arrays. For example, 11 pairs with Block 4 gives Simd 8 pairs and Tail 3 pairs from byte 32.
template <BlendRowFn Simd, BlendRowFn Tail, int Block>
void AnyRow(std::uint8_t* picture, const std::uint32_t* t, const std::uint32_t* keep, const std::uint32_t* blend,
            int pairs) {
  int whole = pairs / Block * Block;
  if (whole > 0) Simd(picture, t, keep, blend, whole);
  if (pairs > whole) Tail(picture + 4L * whole, t + whole, keep + whole, blend + whole, pairs - whole);
}

// The floor and round variants each get the reference tail with the same rounding, so a row never
// mixes the two rules at the block boundary.
const BlendKernels kPlain{BlendRowFloor_C, BlendRowRound_C};
const BlendKernels kSse2{AnyRow<BlendRowFloor_SSE2, BlendRowFloor_C, 4>, AnyRow<BlendRowRound_SSE2, BlendRowRound_C, 4>};
const BlendKernels kAvx2{AnyRow<BlendRowFloor_AVX2, BlendRowFloor_C, 8>, AnyRow<BlendRowRound_AVX2, BlendRowRound_C, 8>};

}  // namespace

// The comparisons rely on the KernelIsa levels being ordered, so the highest table the level
// reaches wins.
const BlendKernels& BlendKernelsFor(KernelIsa isa) {
  const BlendKernels* k = &kPlain;
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  if (isa >= KernelIsa::kAvx2) k = &kAvx2;
  return *k;
}

// The table is chosen once, on the first call, and C++ makes that static initialisation
// thread-safe.
const BlendKernels& Blend() {
  static const BlendKernels& chosen = BlendKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
