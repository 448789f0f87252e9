// DLL_ScaleYUVtoNeuralSearch: the half-width search picture. Each 4-pixel
// group U0 Y0 V0 Y1 U1 Y2 V1 Y3 gives the pair avg(U0, U1), avg(Y0, Y1),
// avg(V0, V1), avg(Y1, Y2). Pictures other than 288- and 243-row fields are
// first halved vertically by averaging row pairs; the pair's second row is the
// next row of the picture (an odd last row is paired with itself).
#include <algorithm>
#include <vector>

#include "vidora/resize.h"

namespace {

std::uint8_t Avg(int a, int b) { return static_cast<std::uint8_t>((a + b + 1) >> 1); }

void SearchRow(std::uint8_t* dst, const std::uint8_t* row, int groups) {
  for (int g = 0; g < groups; ++g, row += 8, dst += 4) {
    dst[0] = Avg(row[0], row[4]);
    dst[1] = Avg(row[1], row[3]);
    dst[2] = Avg(row[2], row[6]);
    dst[3] = Avg(row[3], row[5]);
  }
}

}  // namespace

void DLL_ScaleYUVtoNeuralSearch(const std::uint8_t* src, int width, int height, std::uint8_t* dst) {
  if (width < 4 || height < 1) return;
  const long stride = 2L * width;
  const int groups = width / 4;
  const long outStride = 4L * groups;
  if (height == 288 || height == 243) {
    for (int y = 0; y < height; ++y) SearchRow(dst + y * outStride, src + y * stride, groups);
    return;
  }
  std::vector<std::uint8_t> mixed(static_cast<std::size_t>(stride));
  for (int k = 0; 2 * k < height; ++k) {
    const std::uint8_t* a = src + 2L * k * stride;
    const std::uint8_t* b = 2 * k + 1 < height ? a + stride : a;
    for (long i = 0; i < stride; ++i) mixed[i] = Avg(a[i], b[i]);
    SearchRow(dst + k * outStride, mixed.data(), groups);
  }
}
