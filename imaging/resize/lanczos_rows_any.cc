// Lanczos row tables: the SIMD kernels take the whole 16-byte blocks of a row
// and the plain version the rest.
#include "resize/lanczos_rows.h"

namespace brantel::vidora {

namespace {

template <LanczosVerticalRowFn Simd>
void AnyVertical(std::uint8_t* dst, const std::uint8_t* const rows[kLanczosTaps],
                 const std::int32_t weights[kLanczosTaps], int bytes) {
  const int whole = bytes / 16 * 16;
  if (whole > 0) Simd(dst, rows, weights, whole);
  if (bytes > whole) {
    const std::uint8_t* tail[kLanczosTaps];
    for (int k = 0; k < kLanczosTaps; ++k) tail[k] = rows[k] + whole;
    LanczosVerticalRow_C(dst + whole, tail, weights, bytes - whole);
  }
}

const LanczosRowKernels kPlain{LanczosVerticalRow_C};
const LanczosRowKernels kSse2{AnyVertical<LanczosVerticalRow_SSE2>};
const LanczosRowKernels kAvx2{AnyVertical<LanczosVerticalRow_AVX2>};

}  // namespace

const LanczosRowKernels& LanczosRowsFor(KernelIsa isa) {
  switch (isa) {
    case KernelIsa::kSse2: return kSse2;
    case KernelIsa::kAvx2: return kAvx2;
    case KernelIsa::kPlain: break;
  }
  return kPlain;
}

const LanczosRowKernels& LanczosRows() {
  static const LanczosRowKernels& chosen = LanczosRowsFor(ChosenKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
