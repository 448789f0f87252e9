// Whole-picture planar 4:2:0 to RGB32 and RGB24 conversions: the 6-bit
// fixed-point rows of yuv_rgb_rows.h over groups of 16 pixels, single-precision
// floating point for the rest of each row. Rows go in pairs sharing one chroma
// row; an odd last row is not converted.
#include "convert/convert_pictures.h"
#include "convert/yuv_float.h"

namespace brantel::vidora {

namespace {

// PixelBytes is 4 for RGB32 (the fourth byte 0), 3 for RGB24; the fixed-point
// row is the table's entry for that layout.
template <int PixelBytes>
void I420ToRgbPicture(I420ToRgb32RowFn convert, const std::uint8_t* Y, std::size_t yStride, const std::uint8_t* U,
                      const std::uint8_t* V, std::size_t uvStride, std::uint8_t* dst, std::size_t dstStride,
                      unsigned width, unsigned height) {
  const unsigned chromaWidth = width / 2;
  // Fixed point over groups of 16 pixels, floating point for the rest.
  const unsigned fixedPixels = 16 * (chromaWidth / 8);
  for (unsigned row = 0; row < height / 2 * 2; ++row) {
    const std::uint8_t* y = Y + row * yStride;
    const std::uint8_t* u = U + (row / 2) * uvStride;
    const std::uint8_t* v = V + (row / 2) * uvStride;
    std::uint8_t* d = dst + row * dstStride;
    convert(y, u, v, d, static_cast<int>(fixedPixels));
    for (unsigned i = fixedPixels; i < width; ++i) {
      // An odd last pixel has no chroma column of its own: it takes the last
      // one of the row (grey when the row has none).
      float cu = 0.0f, cv = 0.0f;
      if (chromaWidth > 0) {
        const unsigned c = i / 2 < chromaWidth ? i / 2 : chromaWidth - 1;
        cu = static_cast<float>(u[c] - 128);
        cv = static_cast<float>(v[c] - 128);
      }
      YuvToBgrFloat(static_cast<float>(y[i]), cu, cv, d + PixelBytes * i);
      if constexpr (PixelBytes == 4) d[4 * i + 3] = 0;
    }
  }
}

}  // namespace

void I420ToRgb32Picture(const ConvertKernels& k, const std::uint8_t* Y, const std::uint8_t* U, const std::uint8_t* V,
                        unsigned width, unsigned height, std::uint16_t* dst, unsigned dstStride) {
  I420ToRgb32StridedPicture(k, Y, width, U, V, width / 2, reinterpret_cast<std::uint8_t*>(dst),
                            2 * static_cast<std::size_t>(dstStride), width, height);
}

void I420ToRgb32StridedPicture(const ConvertKernels& k, const std::uint8_t* y, std::size_t yStride,
                               const std::uint8_t* u, const std::uint8_t* v, std::size_t uvStride, std::uint8_t* dst,
                               std::size_t dstStride, unsigned width, unsigned height) {
  I420ToRgbPicture<4>(k.i420ToRgb32, y, yStride, u, v, uvStride, dst, dstStride, width, height);
}

void I420ToRgb24Picture(const ConvertKernels& k, const std::uint8_t* y, std::size_t yStride, const std::uint8_t* u,
                        const std::uint8_t* v, std::size_t uvStride, std::uint8_t* dst, std::size_t dstStride,
                        unsigned width, unsigned height) {
  I420ToRgbPicture<3>(k.i420ToRgb24, y, yStride, u, v, uvStride, dst, dstStride, width, height);
}

}  // namespace brantel::vidora
