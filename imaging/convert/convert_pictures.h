// The whole-picture conversions with a given kernel table: the exported
// functions of vidora/convert.h run them with Convert(), the benchmarks with
// each set's table. Arguments as the exported function each one serves:
//   UyvyToRgb32Picture  ConvertYUV2RGBFast
//   UyvyToRgb24Picture  ConvertYUV2RGB24Fast
//   I420ToRgb32Picture  YUVPlanar420ToRGB
//   I420ToUyvyPicture   ConvertYUV420PToYUV422
//   UyvyToI420Picture   ConvertYUV422ToYUV420P
// The processor-dependent gates (ConvertHasMmx(), ConvertHasMmxExtensions())
// apply whatever the table.
#pragma once

#include <cstdint>

#include "convert/convert_kernels.h"

namespace brantel::vidora {

void UyvyToRgb32Picture(const ConvertKernels& k, std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src,
                        unsigned srcStride, unsigned width, unsigned height);
void UyvyToRgb24Picture(const ConvertKernels& k, std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src,
                        unsigned srcStride, unsigned width, unsigned height);
void I420ToRgb32Picture(const ConvertKernels& k, const std::uint8_t* Y, const std::uint8_t* U, const std::uint8_t* V,
                        unsigned width, unsigned height, std::uint16_t* dst, unsigned dstStride);
void I420ToUyvyPicture(const ConvertKernels& k, const std::uint8_t* srcY, const std::uint8_t* srcU,
                       const std::uint8_t* srcV, unsigned srcStride, unsigned width, unsigned height,
                       std::uint8_t* dst, unsigned dstStride);
void UyvyToI420Picture(const ConvertKernels& k, const std::uint8_t* src, unsigned srcStride, unsigned width,
                       unsigned height, std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV,
                       unsigned dstStride);

}  // namespace brantel::vidora
