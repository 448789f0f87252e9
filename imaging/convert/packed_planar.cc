// Whole-picture conversions between planar 4:2:0 and packed UYVY.
//
// Planar to packed: rows go in pairs that share one chroma row (no vertical
// interpolation). Packed to planar: luma from every row, chroma from the even
// rows only.
//
// Sizes outside the original grouped loops: only the whole pixel pairs of a
// row are converted to UYVY (the chroma planes hold width / 2 columns), and
// only height / 2 chroma rows exist; a lone last luma row of an odd height
// takes the chroma row above it (or is left untouched when there is none).
#include "convert/convert_pictures.h"
#include "vidora/convert.h"

namespace brantel::vidora {

void I420ToUyvyPicture(const ConvertKernels& k, const std::uint8_t* srcY, const std::uint8_t* srcU,
                       const std::uint8_t* srcV, unsigned srcStride, unsigned width, unsigned height,
                       std::uint8_t* dst, unsigned dstStride) {
  const auto merge = k.mergeUyvy;
  const int pairs = static_cast<int>(width / 2);
  const std::size_t chromaStride = srcStride / 2;
  const unsigned chromaRows = height / 2;
  for (unsigned row = 0; row < height; ++row) {
    unsigned chromaRow = row / 2;
    if (chromaRow >= chromaRows) {
      if (chromaRows == 0) break;
      chromaRow = chromaRows - 1;
    }
    merge(srcY + static_cast<std::size_t>(row) * srcStride, srcU + chromaRow * chromaStride,
          srcV + chromaRow * chromaStride, dst + static_cast<std::size_t>(row) * dstStride, pairs);
  }
}

void UyvyToI420Picture(const ConvertKernels& k, const std::uint8_t* src, unsigned srcStride, unsigned width,
                       unsigned height, std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV,
                       unsigned dstStride) {
  const std::size_t chromaStride = dstStride / 2;
  for (unsigned row = 0; row < height; ++row) {
    const std::uint8_t* in = src + static_cast<std::size_t>(row) * srcStride;
    k.splitUyvyLuma(in, dstY + static_cast<std::size_t>(row) * dstStride, static_cast<int>(width));
    if (row % 2 == 0 && row / 2 < height / 2)
      k.splitUyvyChroma(in, dstU + (row / 2) * chromaStride, dstV + (row / 2) * chromaStride,
                        static_cast<int>(width / 2));
  }
}

}  // namespace brantel::vidora

extern "C" {

void ConvertYUV420PToYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                            unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
                            unsigned dstStride) {
  brantel::vidora::I420ToUyvyPicture(brantel::vidora::Convert(), srcY, srcU, srcV, srcStride, width, height, dst,
                                     dstStride);
}

void ConvertYUV420PlanarToYUV422Region(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                                       std::uint8_t* dst, unsigned width, unsigned height, unsigned dstStride) {
  ConvertYUV420PToYUV422(srcY, srcU, srcV, width, width, height, dst, dstStride);
}

void ConvertYUV422ToYUV420P(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height,
                            std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, unsigned dstStride) {
  brantel::vidora::UyvyToI420Picture(brantel::vidora::Convert(), src, srcStride, width, height, dstY, dstU, dstV,
                                     dstStride);
}

void ConvertYUV422ToYUV420PlanarRegion(const std::uint8_t* src, unsigned width, unsigned height, std::uint8_t* dstY,
                                       std::uint8_t* dstU, std::uint8_t* dstV, unsigned dstStride) {
  ConvertYUV422ToYUV420P(src, 2 * width, width, height, dstY, dstU, dstV, dstStride);
}

void DLL_Interleaved422toPlanes420(const std::uint8_t* src, unsigned width, unsigned height, std::uint8_t* dstY,
                                   std::uint8_t* dstU, std::uint8_t* dstV) {
  ConvertYUV422ToYUV420P(src, 2 * width, width, height, dstY, dstU, dstV, width);
}

}  // extern "C"

void DLL_ConvertYUV420toYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                               std::uint8_t* dst, unsigned width, unsigned height) {
  ConvertYUV420PToYUV422(srcY, srcU, srcV, width, width, height, dst, 2 * width);
}

void DLL_ConvertYUV420toYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                               std::uint8_t* dst, unsigned width, unsigned height, unsigned srcStride) {
  ConvertYUV420PToYUV422(srcY, srcU, srcV, srcStride, width, height, dst, 2 * width);
}
