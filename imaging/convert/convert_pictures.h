// The whole-picture conversions with a given kernel table: the exported
// functions of vidora/convert.h run them with Convert(), the benchmarks with
// each set's table. Arguments as the exported function each one serves:
//   UyvyToRgb32Picture  ConvertYUV2RGBFast
//   UyvyToRgb24Picture  ConvertYUV2RGB24Fast
//   I420ToRgb32Picture  YUVPlanar420ToRGB (through I420ToRgb32StridedPicture)
//   I420ToUyvyPicture   ConvertYUV420PToYUV422
//   UyvyToI420Picture   ConvertYUV422ToYUV420P
// The processor-dependent gates (ConvertHasMmx(), ConvertHasMmxExtensions())
// apply whatever the table.
//
// Internal loops that no exported function runs yet take strides in bytes
// and follow the order source, source stride, destination, destination
// stride, width, height.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/convert_kernels.h"

namespace brantel::vidora {

void UyvyToRgb32Picture(const ConvertKernels& k, std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src,
                        unsigned srcStride, unsigned width, unsigned height);
void UyvyToRgb24Picture(const ConvertKernels& k, std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src,
                        unsigned srcStride, unsigned width, unsigned height);
void I420ToRgb32Picture(const ConvertKernels& k, const std::uint8_t* Y, const std::uint8_t* U, const std::uint8_t* V,
                        unsigned width, unsigned height, std::uint16_t* dst, unsigned dstStride);
// Planar 4:2:0 to RGB32 (B, G, R, 0) with luma rows yStride bytes apart,
// chroma rows uvStride bytes apart (both planes) and destination rows
// dstStride bytes apart. The pixels of I420ToRgb32Picture: with strides
// width and width / 2 it writes exactly the bytes YUVPlanar420ToRGB writes
// (the 6-bit fixed-point rule for the first 16 * ((width / 2) / 8) pixels of
// a row, floating point for the rest, an odd last column taking the last
// chroma column, an odd last row left untouched).
void I420ToRgb32StridedPicture(const ConvertKernels& k, const std::uint8_t* y, std::size_t yStride,
                               const std::uint8_t* u, const std::uint8_t* v, std::size_t uvStride, std::uint8_t* dst,
                               std::size_t dstStride, unsigned width, unsigned height);
// The same to RGB24 (B, G, R): each pixel is the first three bytes of the
// RGB32 pixel above.
void I420ToRgb24Picture(const ConvertKernels& k, const std::uint8_t* y, std::size_t yStride, const std::uint8_t* u,
                        const std::uint8_t* v, std::size_t uvStride, std::uint8_t* dst, std::size_t dstStride,
                        unsigned width, unsigned height);
// RGB24 (B, G, R) to RGB32 (B, G, R, 0), every row of the picture.
void Rgb24ToRgb32Picture(const ConvertKernels& k, const std::uint8_t* src, std::size_t srcStride, std::uint8_t* dst,
                         std::size_t dstStride, unsigned width, unsigned height);
void I420ToUyvyPicture(const ConvertKernels& k, const std::uint8_t* srcY, const std::uint8_t* srcU,
                       const std::uint8_t* srcV, unsigned srcStride, unsigned width, unsigned height,
                       std::uint8_t* dst, unsigned dstStride);
void UyvyToI420Picture(const ConvertKernels& k, const std::uint8_t* src, unsigned srcStride, unsigned width,
                       unsigned height, std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV,
                       unsigned dstStride);

}  // namespace brantel::vidora
