// Sharpening tables: each SIMD kernel takes the whole blocks of a span and
// the reference the remaining pixels.
#include "filters/sharpen_kernels.h"

namespace brantel::vidora {

namespace {

// A span of at least one block ends with one more block that overlaps the
// last whole one: the output comes from the source rows only, so the
// overlapped pixels are written twice with the same values. Shorter spans go
// to the reference.
template <SharpenRowFn Simd, SharpenRowFn Tail, int Block>
void AnyRow(const std::uint8_t* above, const std::uint8_t* cur, const std::uint8_t* below, std::uint8_t* out, int x0,
            int x1, const SharpenWeights& w) {
  if (x1 - x0 < Block) {
    if (x1 > x0) Tail(above, cur, below, out, x0, x1, w);
    return;
  }
  const int whole = (x1 - x0) / Block * Block;
  Simd(above, cur, below, out, x0, x0 + whole, w);
  if (x1 > x0 + whole) Simd(above, cur, below, out, x1 - Block, x1, w);
}

// A plane as one row kernel call per row.
template <SharpenRowFn Row>
void RowByRow(const std::uint8_t* src, std::uint8_t* dst, long stride, int rowBegin, int rowEnd, int x0, int x1,
              const SharpenWeights& w) {
  for (int y = rowBegin; y < rowEnd; ++y) {
    const std::uint8_t* cur = src + y * stride;
    Row(cur - stride, cur, cur + stride, dst + y * stride, x0, x1, w);
  }
}

// Spans of at least one block through the SIMD plane kernel (which lays its
// own blocks), shorter ones through the reference.
template <SharpenPlaneFn Simd, SharpenRowFn Tail, int Block>
void AnyPlane(const std::uint8_t* src, std::uint8_t* dst, long stride, int rowBegin, int rowEnd, int x0, int x1,
              const SharpenWeights& w) {
  if (x1 - x0 >= Block) Simd(src, dst, stride, rowBegin, rowEnd, x0, x1, w);
  else if (x1 > x0) RowByRow<Tail>(src, dst, stride, rowBegin, rowEnd, x0, x1, w);
}

const SharpenKernels kPlain{SharpenRowUYVY_C, SharpenRowPlanar_C, RowByRow<SharpenRowUYVY_C>,
                            RowByRow<SharpenRowPlanar_C>};
const SharpenKernels kSse2{AnyRow<SharpenRowUYVY_SSE2, SharpenRowUYVY_C, 8>,
                           AnyRow<SharpenRowPlanar_SSE2, SharpenRowPlanar_C, 16>,
                           RowByRow<AnyRow<SharpenRowUYVY_SSE2, SharpenRowUYVY_C, 8>>,
                           RowByRow<AnyRow<SharpenRowPlanar_SSE2, SharpenRowPlanar_C, 16>>};
const SharpenKernels kAvx2{AnyRow<SharpenRowUYVY_AVX2, SharpenRowUYVY_C, 16>,
                           AnyRow<SharpenRowPlanar_AVX2, SharpenRowPlanar_C, 32>,
                           AnyPlane<SharpenPlaneUYVY_AVX2, SharpenRowUYVY_C, 16>,
                           AnyPlane<SharpenPlanePlanar_AVX2, SharpenRowPlanar_C, 32>};

}  // namespace

const SharpenKernels& SharpenKernelsFor(KernelIsa isa) {
  const SharpenKernels* k = &kPlain;
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  if (isa >= KernelIsa::kAvx2) k = &kAvx2;
  return *k;
}

const SharpenKernels& Sharpen() {
  static const SharpenKernels& chosen = SharpenKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
