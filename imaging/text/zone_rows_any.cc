// Zone row tables: each SIMD kernel takes the whole blocks of a row and the
// plain version the rest.
#include "text/zone_rows.h"

namespace brantel::vidora {

namespace {

// Splits a row into whole blocks and a tail: n = 21 with Block = 8 sends 16 entries to Simd and 5,
// from offset 16, to Tail.
template <typename T, void (*Simd)(T*, const std::uint16_t*, int), void (*Tail)(T*, const std::uint16_t*, int),
          int Block>
void AnyRow(T* dst, const std::uint16_t* zone, int n) {
  const int whole = n / Block * Block;
  // Below one block only Tail runs; n = 0 calls neither.
  if (whole > 0) Simd(dst, zone, whole);
  if (n > whole) Tail(dst + whole, zone + whole, n - whole);
}

const ZoneRowKernels kPlain{ZoneRowUyvy_C, ZoneRowLuma_C};
const ZoneRowKernels kSse2{AnyRow<std::uint16_t, ZoneRowUyvy_SSE2, ZoneRowUyvy_C, 8>,
                           AnyRow<std::uint8_t, ZoneRowLuma_SSE2, ZoneRowLuma_C, 8>};
const ZoneRowKernels kAvx2{AnyRow<std::uint16_t, ZoneRowUyvy_AVX2, ZoneRowUyvy_C, 16>,
                           AnyRow<std::uint8_t, ZoneRowLuma_AVX2, ZoneRowLuma_C, 16>};

}  // namespace

// Later checks override earlier ones, so the highest level the isa reaches wins.
const ZoneRowKernels& ZoneRowKernelsFor(KernelIsa isa) {
  const ZoneRowKernels* k = &kPlain;
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  if (isa >= KernelIsa::kAvx2) k = &kAvx2;
  return *k;
}

const ZoneRowKernels& ZoneRows() {
  // Chosen once, on the first call, then reused for the life of the process.
  static const ZoneRowKernels& chosen = ZoneRowKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
