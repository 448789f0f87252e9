#include "deinterlace/deinterlace_kernels.h"

namespace brantel::vidora {

namespace {

template <AverageRowFn Simd, int Block>
void AverageAny(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes) {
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

// The table in use, built on first use; the flag below makes that first use
// happen while the library loads, and the function-local static keeps any
// earlier caller (another unit's start-up code) from seeing an empty table.
DeinterlaceKernels& Table() {
  static DeinterlaceKernels table = SelectDeinterlaceKernels(winapi::GetCpuFeatures());
  return table;
}
[[maybe_unused]] const bool g_chosenAtLoad = (Table(), true);

}  // namespace

DeinterlaceKernels SelectDeinterlaceKernels(const winapi::CpuFeatures& cpu) {
  DeinterlaceKernels k;
  if (!cpu.sse2) return k;
  k.average = AverageAny<AverageRow_SSE2, kAverageBlock_SSE2>;
  k.deinterlace = DeinterlaceAny<DeinterlaceRow_SSE2, kDeinterlaceBlock_SSE2>;
  if (!cpu.avx2) return k;
  k.average = AverageAny<AverageRow_AVX2, kAverageBlock_AVX2>;
  k.deinterlace = DeinterlaceAny<DeinterlaceRow_AVX2, kDeinterlaceBlock_AVX2>;
  return k;
}

const DeinterlaceKernels& DeinterlaceKernelTable() { return Table(); }

DeinterlaceKernels SetDeinterlaceKernelsForTesting(const DeinterlaceKernels& kernels) {
  DeinterlaceKernels previous = Table();
  Table() = kernels;
  return previous;
}

}  // namespace brantel::vidora
