/*
 * Plain mosaic block kernels that overwrite a block in place with one value. The UYVY kernels take
 * d rows of 2 * d bytes (d pixels) and refill every row with one repeated 4-byte pair. The planar
 * kernels take d x d bytes and fill them with one byte. Tree kernels build the pair from
 * rounded-up averages, mean kernels from floor means of exact sums. The whole block is read before
 * FillPairs writes over it.
 */
#include <cstring>

#include "mask/mosaic_kernels.h"

namespace brantel::vidora {

namespace {

// Rounds halves up: Avg(1, 2) is 2, the same rounding as _mm_avg_epu8.
inline int Avg(int a, int b) { return (a + b + 1) >> 1; }

// Each row gets d / 2 copies of the 4-byte pair, which is 2 * d bytes, so d must be even.
void FillPairs(std::uint8_t* p, long stride, int d, const std::uint8_t pair[4]) {
  for (int r = 0; r < d; ++r)
    for (int k = 0; k < d / 2; ++k) std::memcpy(p + r * stride + 4 * k, pair, 4);
}

// Finishes a tree: 8 averaged bytes -> one pair, each byte with the byte 4 away.
void FinishTree(std::uint8_t* p, long stride, int d, const int a[8]) {
  std::uint8_t pair[4];
  for (int k = 0; k < 4; ++k) pair[k] = static_cast<std::uint8_t>(Avg(a[k], a[k + 4]));
  FillPairs(p, stride, d, pair);
}

// Tree over 4 or 8 row values per byte.
int Tree(const int* v, int n) {
  if (n == 4) return Avg(Avg(v[0], v[1]), Avg(v[2], v[3]));
  return Avg(Avg(Avg(v[0], v[1]), Avg(v[2], v[3])), Avg(Avg(v[4], v[5]), Avg(v[6], v[7])));
}

void Mean(std::uint8_t* p, long stride, int d, int shift) {
  int sum[4] = {};
  // Bytes k and k + 4 of a row fall into the same sum. For d = 4 that is 4 rows x 8 bytes, or 8
  // values per position, hence shift 3.
  for (int r = 0; r < d; ++r)
    for (int k = 0; k < 2 * d; ++k) sum[k & 3] += p[r * stride + k];
  std::uint8_t pair[4];
  for (int k = 0; k < 4; ++k) pair[k] = static_cast<std::uint8_t>(sum[k] >> shift);
  FillPairs(p, stride, d, pair);
}

void Planar(std::uint8_t* p, long stride, int d, int shift) {
  int sum = 0;
  for (int r = 0; r < d; ++r)
    for (int k = 0; k < d; ++k) sum += p[r * stride + k];
  for (int r = 0; r < d; ++r) std::memset(p + r * stride, sum >> shift, d);
}

}  // namespace

void MosaicTree4_C(std::uint8_t* p, long stride) {
  int a[8];
  for (int k = 0; k < 8; ++k) {
    int v[4];
    for (int r = 0; r < 4; ++r) v[r] = p[r * stride + k];
    a[k] = Tree(v, 4);
  }
  FinishTree(p, stride, 4, a);
}

void MosaicTree8_C(std::uint8_t* p, long stride) {
  int a[8];
  for (int k = 0; k < 8; ++k) {
    int v[8];
    for (int r = 0; r < 8; ++r) v[r] = Avg(p[r * stride + k], p[r * stride + 8 + k]);
    a[k] = Tree(v, 8);
  }
  FinishTree(p, stride, 8, a);
}

void MosaicTree16_C(std::uint8_t* p, long stride) {
  int a[8];
  for (int k = 0; k < 8; ++k) {
    int sum = 0;
    for (int r = 0; r < 16; ++r) {
      const std::uint8_t* row = p + r * stride;
      sum += Avg(Avg(row[k], row[8 + k]), Avg(row[16 + k], row[24 + k]));
    }
    // Unlike the 4 and 8 trees, the rows here are summed exactly and floored: 16 row values >> 4.
    a[k] = sum >> 4;
  }
  FinishTree(p, stride, 16, a);
}

// Mean shifts divide by the count per pair position, d * d / 2: 8, 32 or 128. Planar shifts divide
// by d * d: 16, 64 or 256.
void MosaicMean4_C(std::uint8_t* p, long stride) { Mean(p, stride, 4, 3); }
void MosaicMean8_C(std::uint8_t* p, long stride) { Mean(p, stride, 8, 5); }
void MosaicMean16_C(std::uint8_t* p, long stride) { Mean(p, stride, 16, 7); }
void MosaicPlanar4_C(std::uint8_t* p, long stride) { Planar(p, stride, 4, 4); }
void MosaicPlanar8_C(std::uint8_t* p, long stride) { Planar(p, stride, 8, 6); }
void MosaicPlanar16_C(std::uint8_t* p, long stride) { Planar(p, stride, 16, 8); }

}  // namespace brantel::vidora
