// Plain motion-picture rows: the reference of the SIMD versions.
#include "resize/motion_rows.h"

namespace brantel::vidora {

namespace {

// Rounds halves up: Avg(1, 2) = 2.
std::uint8_t Avg(int a, int b) { return static_cast<std::uint8_t>((a + b + 1) >> 1); }

// 8 bytes: avg lane by lane.
void Avg8(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b) {
  for (int i = 0; i < 8; ++i) out[i] = Avg(a[i], b[i]);
}

// The 4-row average of the halved 16-byte group at byte x of rows r[0..3].
void FourRowGroup(std::uint8_t* out, const std::uint8_t* const r[4], int x) {
  std::uint8_t h[4][8];
  // Each row's 16 bytes at x are halved first (byte i with byte i + 8), then rows are averaged as
  // a tree, (r0, r1) and (r2, r3), rounding at every level.
  for (int k = 0; k < 4; ++k) Avg8(h[k], r[k] + x, r[k] + x + 8);
  std::uint8_t a[8], b[8];
  Avg8(a, h[0], h[1]);
  Avg8(b, h[2], h[3]);
  Avg8(out, a, b);
}

}  // namespace

void Motion176Row_C(std::uint8_t* dst, const std::uint8_t* r0, const std::uint8_t* r1) {
  for (int p = 0; p < kMotionPairs; ++p) {
    std::uint8_t c[8];
    // Each output pair takes 8 bytes (4 pixels) of both rows; after the vertical average, byte i
    // meets byte i + 4, so U with U, V with V, Y0 with Y2 and Y1 with Y3.
    Avg8(c, r0 + 8 * p, r1 + 8 * p);
    for (int i = 0; i < 4; ++i) dst[4 * p + i] = Avg(c[i], c[i + 4]);
  }
}

void Motion352Row_C(std::uint8_t* dst, const std::uint8_t* const rows[4]) {
  for (int p = 0; p < kMotionPairs; ++p) {
    std::uint8_t c[2][8];
    for (int half = 0; half < 2; ++half) {
      std::uint8_t a[8], b[8];
      Avg8(a, rows[0] + 16 * p + 8 * half, rows[1] + 16 * p + 8 * half);
      Avg8(b, rows[2] + 16 * p + 8 * half, rows[3] + 16 * p + 8 * half);
      Avg8(c[half], a, b);
    }
    // 16 source bytes (8 pixels) per output pair: each 8-byte half is averaged over four rows and
    // across i and i + 4, then the two halves are averaged.
    for (int i = 0; i < 4; ++i) dst[4 * p + i] = Avg(Avg(c[0][i], c[0][i + 4]), Avg(c[1][i], c[1][i + 4]));
  }
}

void Motion720Row_C(std::uint8_t* dst, const std::uint8_t* const rows[8], bool frame) {
  for (int p = 0; p < kMotionPairs; ++p) {
    std::uint8_t a[8], b[8];
    // 32 source bytes (16 pixels) per output pair, so 44 pairs read 1408 bytes of each row.
    FourRowGroup(a, rows, 32 * p);
    FourRowGroup(b, rows, 32 * p + 16);
    if (frame) {
      std::uint8_t a2[8], b2[8];
      FourRowGroup(a2, rows + 4, 32 * p);
      FourRowGroup(b2, rows + 4, 32 * p + 16);
      Avg8(a, a, a2);
      Avg8(b, b, b2);
    }
    std::uint8_t ab[8];
    Avg8(ab, a, b);
    // Chroma goes through the rounded averages; the luma bytes below are the truncated mean of the
    // four luma bytes of A or of B, e.g. 10, 11, 11, 11 gives 43 / 4 = 10.
    dst[4 * p] = Avg(ab[0], ab[4]);
    dst[4 * p + 1] = static_cast<std::uint8_t>((a[1] + a[3] + a[5] + a[7]) / 4);
    dst[4 * p + 2] = Avg(ab[2], ab[6]);
    dst[4 * p + 3] = static_cast<std::uint8_t>((b[1] + b[3] + b[5] + b[7]) / 4);
  }
}

}  // namespace brantel::vidora
