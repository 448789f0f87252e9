// Row kernels of weaving and motion-adaptive deinterlacing, one version per
// instruction set. The plain versions take any length; the SIMD versions take
// whole blocks (block sizes below), the kernel table handing the rest of the
// row to the plain version. Blocks are multiples of 4 bytes, so the rest of a
// row starts on a 4-byte group.
//
// Motion-adaptive row: bytes go in groups of 4 (one UYVY pixel pair, or four
// neighbouring samples of one plane). Two rows "moved" when, for any byte of
// the group, (|x - y| >> 1) exceeds 4 at group positions 0 and 2 and 8 at
// positions 1 and 3. The score is 2 when the other-parity rows (f2, f4) did
// not move, plus 1 for each of the kept field's two rows that agrees with its
// previous field (f1 vs f3); a group with a score above 2 takes the rounded
// average of f2 and f4, any other the rounded average of the two f1 rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brantel::vidora {

// dst[i] = (a[i] + b[i] + 1) >> 1.
using AverageRowFn = void (*)(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes);
// One interpolated row from the kept field's rows above and below (f1a, f1b),
// their previous-field rows (f3a, f3b) and the other-parity rows (f2, f4).
using DeinterlaceRowFn = void (*)(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                                  const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4,
                                  std::uint8_t* dst, int bytes);

void AverageRow_C(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes);
void DeinterlaceRow_C(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                      const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4, std::uint8_t* dst,
                      int bytes);

constexpr int kAverageBlock_SSE2 = 16;
constexpr int kDeinterlaceBlock_SSE2 = 16;
void AverageRow_SSE2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes);
void DeinterlaceRow_SSE2(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                         const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4, std::uint8_t* dst,
                         int bytes);

constexpr int kAverageBlock_AVX2 = 32;
constexpr int kDeinterlaceBlock_AVX2 = 32;
void AverageRow_AVX2(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* dst, int bytes);
void DeinterlaceRow_AVX2(const std::uint8_t* f1a, const std::uint8_t* f1b, const std::uint8_t* f3a,
                         const std::uint8_t* f3b, const std::uint8_t* f2, const std::uint8_t* f4, std::uint8_t* dst,
                         int bytes);

}  // namespace brantel::vidora
