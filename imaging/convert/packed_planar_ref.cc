/*
 * Plain row kernels between UYVY and planar 4:2:0, taking any length; the kernel table runs them
 * alone or on the part of a row past a SIMD kernel's whole blocks.
 */
#include "convert/packed_planar_rows.h"

namespace brantel::vidora {

void MergeUyvyRow_C(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                    int pairs) {
  for (int i = 0; i < pairs; ++i) {
    dst[4 * i + 0] = u[i];
    dst[4 * i + 1] = y[2 * i];
    dst[4 * i + 2] = v[i];
    dst[4 * i + 3] = y[2 * i + 1];
  }
}

void SplitUyvyLumaRow_C(const std::uint8_t* src, std::uint8_t* y, int width) {
  // Luma sits at the odd bytes of each UYVY row.
  for (int i = 0; i < width; ++i) y[i] = src[2 * i + 1];
}

void SplitUyvyChromaRow_C(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs) {
  for (int i = 0; i < pairs; ++i) {
    u[i] = src[4 * i];
    v[i] = src[4 * i + 2];
  }
}

}  // namespace brantel::vidora
