// Lanczos row tables: the SIMD kernels take the whole 16-byte blocks of a row
// and the plain version the rest.
#include "resize/lanczos_rows.h"

#include <vector>

namespace brantel::vidora {

namespace {

// Example: 1442 bytes (721 pixels) runs the SIMD kernel over 1440 bytes and the plain kernel over
// the last 2, with each row pointer moved on by the same amount.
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

void PlainHorizontal(std::uint8_t* dst, const std::uint8_t* src, const LanczosTaps* taps, int dstWidth, int) {
  LanczosHorizontalRow_C(dst, src, taps, dstWidth);
}

// Spreads the source row into four 32-bit values per pixel, then runs the AVX2 kernel over that
// copy.
void Avx2Horizontal(std::uint8_t* dst, const std::uint8_t* src, const LanczosTaps* taps, int dstWidth,
                    int srcWidth) {
  // One buffer per thread, reused across rows; resize keeps it at 4 x srcWidth values for the
  // current row.
  thread_local std::vector<std::int32_t> spread;
  spread.resize(4 * static_cast<std::size_t>(srcWidth));
  SpreadUyvyRow(spread.data(), src, srcWidth);
  LanczosHorizontalRow_AVX2(dst, spread.data(), taps, dstWidth);
}

const LanczosRowKernels kPlain{LanczosVerticalRow_C, PlainHorizontal};
// The SSE2 tier keeps the plain horizontal row; only the AVX2 tier has a SIMD horizontal kernel.
const LanczosRowKernels kSse2{AnyVertical<LanczosVerticalRow_SSE2>, PlainHorizontal};
const LanczosRowKernels kAvx2{AnyVertical<LanczosVerticalRow_AVX2>, Avx2Horizontal};

}  // namespace

// Pixel p takes U and V from the pair at byte 4 * (p / 2) and its own Y at byte 2 * p + 1. For
// example, p = 3 reads bytes 4, 7 and 6.
void SpreadUyvyRow(std::int32_t* spread, const std::uint8_t* src, int srcWidth) {
  for (int p = 0; p < srcWidth; ++p, spread += 4) {
    const std::uint8_t* pair = src + 4 * (p / 2);
    spread[0] = pair[0];
    spread[1] = src[2 * p + 1];
    spread[2] = pair[2];
    spread[3] = 0;
  }
}

// Picks the highest tier not above isa, using the >= ordering of KernelIsa.
const LanczosRowKernels& LanczosRowKernelsFor(KernelIsa isa) {
  const LanczosRowKernels* k = &kPlain;
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  if (isa >= KernelIsa::kAvx2) k = &kAvx2;
  return *k;
}

const LanczosRowKernels& LanczosRows() {
  // Chosen once, on the first call, from ProcessKernelIsa().
  static const LanczosRowKernels& chosen = LanczosRowKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
