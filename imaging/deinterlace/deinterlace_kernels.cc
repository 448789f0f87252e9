/*
 * Builds the deinterlace kernel table for an instruction set and picks the one this process uses.
 * AverageAny and DeinterlaceAny wrap a SIMD row kernel so that the SIMD kernel takes the whole
 * blocks of a row and the plain kernel takes the rest. BuildDeinterlaceKernels starts from the
 * plain entries and overrides them up to the requested set. Deinterlace() keeps the table for
 * ProcessKernelIsa() in a function-local static, and a load-time global calls it early.
 */
#include "deinterlace/deinterlace_kernels.h"

namespace brantel::vidora {

namespace {

template <AverageRowFn Simd, int Block>
void AverageAny(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes) {
  // With 37 bytes and Block 16, whole is 32, so the SIMD kernel does 32 bytes and the plain one
  // does the last 5; when bytes is a multiple of Block, the plain call gets 0 bytes.
  const int whole = bytes - bytes % Block;
  if (whole > 0) Simd(a, b, dst, whole);
  AverageRow_C(a + whole, b + whole, dst + whole, bytes - whole);
}

template <DeinterlaceRowFn Simd, int Block>
void DeinterlaceAny(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                    const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4, std::uint8_t* dst,
                    int bytes) {
  static_assert(Block % 4 == 0, "the rest of a row must start on a 4-byte group");
  const int whole = bytes - bytes % Block;
  if (whole > 0) Simd(f1a, f1b, f3a, f3b, f2, f4, dst, whole);
  DeinterlaceRow_C(f1a + whole, f1b + whole, f3a + whole, f3b + whole, f2 + whole, f4 + whole, dst + whole,
                   bytes - whole);
}

DeinterlaceKernels BuildDeinterlaceKernels(KernelIsa isa) {
  DeinterlaceKernels k;
  // Each later check only replaces entries that set supports, so a set below SSE2 keeps both plain
  // entries.
  if (isa < KernelIsa::kSse2) return k;
  k.average = AverageAny<AverageRow_SSE2, kAverageBlock_SSE2>;
  k.deinterlace = DeinterlaceAny<DeinterlaceRow_SSE2, kDeinterlaceBlock_SSE2>;
  if (isa < KernelIsa::kAvx2) return k;
  k.average = AverageAny<AverageRow_AVX2, kAverageBlock_AVX2>;
  k.deinterlace = DeinterlaceAny<DeinterlaceRow_AVX2, kDeinterlaceBlock_AVX2>;
  return k;
}

// Chosen while the library loads; the function-local static keeps any
// earlier caller (another unit's start-up code) from seeing an empty table.
[[maybe_unused]] const bool g_chosenAtLoad = (Deinterlace(), true);

}  // namespace

const DeinterlaceKernels& DeinterlaceKernelsFor(KernelIsa isa) {
  return KernelTableFor<DeinterlaceKernels, BuildDeinterlaceKernels>(isa);
}

const DeinterlaceKernels& Deinterlace() {
  static const DeinterlaceKernels& chosen = DeinterlaceKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
