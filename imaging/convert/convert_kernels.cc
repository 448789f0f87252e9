#include "convert/convert_kernels.h"

namespace brantel::vidora {

namespace {

// Whole blocks through the SIMD kernel, the rest of the row through the plain
// one. One wrapper per row signature, instantiated per instruction set.
//
// The rearranging rows (no arithmetic) take the rest of a row of at least one
// block as one more block that overlaps the last whole one, rewriting a few
// bytes with the same values: cheaper than the plain loop for the 8 pairs or
// 16 pixels that a 720-pixel row leaves after blocks of 32.
template <MergeUyvyRowFn Simd, int Block>
void MergeUyvyAny(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst, int pairs) {
  if (pairs < Block) {
    MergeUyvyRow_C(y, u, v, dst, pairs);
    return;
  }
  const int whole = pairs - pairs % Block;
  Simd(y, u, v, dst, whole);
  const int last = pairs - Block;
  if (whole < pairs) Simd(y + 2 * last, u + last, v + last, dst + 4 * last, Block);
}

template <SplitUyvyLumaRowFn Simd, int Block>
void SplitUyvyLumaAny(const std::uint8_t* src, std::uint8_t* y, int width) {
  if (width < Block) {
    SplitUyvyLumaRow_C(src, y, width);
    return;
  }
  const int whole = width - width % Block;
  Simd(src, y, whole);
  const int last = width - Block;
  if (whole < width) Simd(src + 2 * last, y + last, Block);
}

template <SplitUyvyChromaRowFn Simd, int Block>
void SplitUyvyChromaAny(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs) {
  if (pairs < Block) {
    SplitUyvyChromaRow_C(src, u, v, pairs);
    return;
  }
  const int whole = pairs - pairs % Block;
  Simd(src, u, v, whole);
  const int last = pairs - Block;
  if (whole < pairs) Simd(src + 4 * last, u + last, v + last, Block);
}

template <UyvyToRgb32RowFn Simd, int Block>
void UyvyToRgb32Any(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  const int whole = pairs - pairs % Block;
  if (whole > 0) Simd(src, dst, whole);
  UyvyToRgb32Row_C(src + 4 * whole, dst + 8 * whole, pairs - whole);
}

template <UyvyToRgb24RowFn Simd, int Block>
void UyvyToRgb24Any(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  const int whole = pairs - pairs % Block;
  if (whole > 0) Simd(src, dst, whole);
  UyvyToRgb24Row_C(src + 4 * whole, dst + 6 * whole, pairs - whole);
}

// Block is even, so the rest starts on a chroma boundary. The rest goes to
// Rest: the plain version, or the next narrower instruction set (the
// fixed-point part of a row is a multiple of 16 pixels, which AVX2 blocks of
// 32 often leave over). PixelBytes is 4 for RGB32, 3 for RGB24.
template <I420ToRgb32RowFn Simd, int Block, int PixelBytes, I420ToRgb32RowFn Rest>
void I420ToRgbAny(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                  int width) {
  const int whole = width - width % Block;
  if (whole > 0) Simd(y, u, v, dst, whole);
  Rest(y + whole, u + whole / 2, v + whole / 2, dst + PixelBytes * whole, width - whole);
}

// The rest goes to Rest, as for the planar rows.
template <Rgb24ToRgb32RowFn Simd, int Block, Rgb24ToRgb32RowFn Rest>
void Rgb24ToRgb32Any(const std::uint8_t* src, std::uint8_t* dst, int width) {
  const int whole = width - width % Block;
  if (whole > 0) Simd(src, dst, whole);
  Rest(src + 3 * whole, dst + 4 * whole, width - whole);
}

ConvertKernels BuildConvertKernels(KernelIsa isa) {
  ConvertKernels k;
  if (isa < KernelIsa::kSse2) return k;
  k.mergeUyvy = MergeUyvyAny<MergeUyvyRow_SSE2, kMergeUyvyBlock_SSE2>;
  k.splitUyvyLuma = SplitUyvyLumaAny<SplitUyvyLumaRow_SSE2, kSplitUyvyLumaBlock_SSE2>;
  k.splitUyvyChroma = SplitUyvyChromaAny<SplitUyvyChromaRow_SSE2, kSplitUyvyChromaBlock_SSE2>;
  k.uyvyToRgb32 = UyvyToRgb32Any<UyvyToRgb32Row_SSE2, kUyvyToRgb32Block_SSE2>;
  k.uyvyToRgb32Stream = UyvyToRgb32Any<UyvyToRgb32RowStream_SSE2, kUyvyToRgb32Block_SSE2>;
  k.i420ToRgb32 = I420ToRgbAny<I420ToRgb32Row_SSE2, kI420ToRgb32Block_SSE2, 4, I420ToRgb32Row_C>;
  k.i420ToRgb24 = I420ToRgbAny<I420ToRgb24Row_SSE2, kI420ToRgb24Block_SSE2, 3, I420ToRgb24Row_C>;
  k.rgb24ToRgb32 = Rgb24ToRgb32Any<Rgb24ToRgb32Row_SSE2, kRgb24ToRgb32Block_SSE2, Rgb24ToRgb32Row_C>;
  if (isa < KernelIsa::kSsse3) return k;
  k.uyvyToRgb24 = UyvyToRgb24Any<UyvyToRgb24Row_SSSE3, kUyvyToRgb24Block_SSSE3>;
  if (isa < KernelIsa::kAvx2) return k;
  k.mergeUyvy = MergeUyvyAny<MergeUyvyRow_AVX2, kMergeUyvyBlock_AVX2>;
  k.splitUyvyLuma = SplitUyvyLumaAny<SplitUyvyLumaRow_AVX2, kSplitUyvyLumaBlock_AVX2>;
  k.splitUyvyChroma = SplitUyvyChromaAny<SplitUyvyChromaRow_AVX2, kSplitUyvyChromaBlock_AVX2>;
  k.uyvyToRgb32 = UyvyToRgb32Any<UyvyToRgb32Row_AVX2, kUyvyToRgb32Block_AVX2>;
  k.uyvyToRgb32Stream = UyvyToRgb32Any<UyvyToRgb32RowStream_AVX2, kUyvyToRgb32Block_AVX2>;
  k.i420ToRgb32 = I420ToRgbAny<I420ToRgb32Row_AVX2, kI420ToRgb32Block_AVX2, 4,
                               I420ToRgbAny<I420ToRgb32Row_SSE2, kI420ToRgb32Block_SSE2, 4, I420ToRgb32Row_C>>;
  k.i420ToRgb24 = I420ToRgbAny<I420ToRgb24Row_AVX2, kI420ToRgb24Block_AVX2, 3,
                               I420ToRgbAny<I420ToRgb24Row_SSE2, kI420ToRgb24Block_SSE2, 3, I420ToRgb24Row_C>>;
  k.rgb24ToRgb32 = Rgb24ToRgb32Any<Rgb24ToRgb32Row_AVX2, kRgb24ToRgb32Block_AVX2,
                                   Rgb24ToRgb32Any<Rgb24ToRgb32Row_SSE2, kRgb24ToRgb32Block_SSE2, Rgb24ToRgb32Row_C>>;
  return k;
}

// Chosen while the library loads; the function-local static keeps any
// earlier caller (another unit's start-up code) from seeing an empty table.
[[maybe_unused]] const bool g_chosenAtLoad = (Convert(), true);

}  // namespace

const ConvertKernels& ConvertKernelsFor(KernelIsa isa) {
  return KernelTableFor<ConvertKernels, BuildConvertKernels>(isa);
}

const ConvertKernels& Convert() {
  static const ConvertKernels& chosen = ConvertKernelsFor(ProcessKernelIsa());
  return chosen;
}

bool ConvertHasMmx() { return winapi::GetCpuFeatures().mmx; }

bool ConvertHasMmxExtensions() {
  const winapi::CpuFeatures& cpu = winapi::GetCpuFeatures();
  return cpu.mmxExt || cpu.sse;
}

}  // namespace brantel::vidora
