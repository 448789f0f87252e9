// Whole-picture RGB24 to RGB32 conversion; the row kernels are in
// rgb24_rgb32_rows.h.
#include "convert/convert_pictures.h"

namespace brantel::vidora {

void Rgb24ToRgb32Picture(const ConvertKernels& k, const std::uint8_t* src, std::size_t srcStride, std::uint8_t* dst,
                         std::size_t dstStride, unsigned width, unsigned height) {
  for (unsigned row = 0; row < height; ++row)
    k.rgb24ToRgb32(src + row * srcStride, dst + row * dstStride, static_cast<int>(width));
}

}  // namespace brantel::vidora
