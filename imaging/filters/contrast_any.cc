// Contrast tables: each SIMD kernel takes the whole blocks of a row and the
// reference the remaining bytes.
#include "filters/contrast_kernels.h"

namespace brantel::vidora {

namespace {

// Wraps a SIMD contrast kernel so it takes the whole blocks and Tail takes the rest; n 20 with
// Block 16 splits into 16 and 4, and n below Block goes to Tail alone.
template <ContrastRowFn Simd, ContrastRowFn Tail, int Block>
void AnyRow(std::uint8_t* row, int n, int factor) {
  int whole = n / Block * Block;
  if (whole > 0) Simd(row, whole, factor);
  if (n > whole) Tail(row + whole, n - whole, factor);
}

// The same split for the combined brightness-and-contrast kernel, whose tail always goes to
// BrightContrastBytesRow_C.
template <BrightContrastRowFn Simd, int Block>
void AnyBrightRow(std::uint8_t* row, int n, int brightness, int factor) {
  int whole = n / Block * Block;
  if (whole > 0) Simd(row, whole, brightness, factor);
  if (n > whole) BrightContrastBytesRow_C(row + whole, n - whole, brightness, factor);
}

const ContrastKernels kPlain{ContrastWordsRow_C, ContrastBytesRow_C, BrightContrastBytesRow_C};
const ContrastKernels kSse2{AnyRow<ContrastWordsRow_SSE2, ContrastWordsRow_C, 16>,
                            AnyRow<ContrastBytesRow_SSE2, ContrastBytesRow_C, 16>,
                            AnyBrightRow<BrightContrastBytesRow_SSE2, 16>};
const ContrastKernels kAvx2{AnyRow<ContrastWordsRow_AVX2, ContrastWordsRow_C, 32>,
                            AnyRow<ContrastBytesRow_AVX2, ContrastBytesRow_C, 32>,
                            AnyBrightRow<BrightContrastBytesRow_AVX2, 32>};

}  // namespace

const ContrastKernels& ContrastKernelsFor(KernelIsa isa) {
  const ContrastKernels* k = &kPlain;
  // The checks run in rising order, so the highest table that isa reaches is returned; below SSE2
  // the plain table stays.
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  if (isa >= KernelIsa::kAvx2) k = &kAvx2;
  return *k;
}

const ContrastKernels& Contrast() {
  // Looked up once per process, on the first call; later calls return the same table.
  static const ContrastKernels& chosen = ContrastKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
