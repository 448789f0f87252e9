/*
 * Plain RGB24 to RGB32 row kernel for any width, also finishing rows past SIMD blocks.
 */
#include "convert/rgb24_rgb32_rows.h"

namespace brantel::vidora {

void Rgb24ToRgb32Row_C(const std::uint8_t* src, std::uint8_t* dst, int width) {
  for (int i = 0; i < width; ++i, src += 3, dst += 4) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = 0;
  }
}

}  // namespace brantel::vidora
