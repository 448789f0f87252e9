// Whole-picture copies: each plane through BltPlane.
#include <algorithm>
#include <cstring>

#include "convert/blt_plane.h"
#include "vidora/convert.h"

namespace brantel::vidora {

// The block copy needs rows that touch in both buffers; the byte count is widened to size_t before
// the multiply so rowBytes * rows does not wrap as unsigned.
void BltPlane(std::uint8_t* dst, const std::uint8_t* src, unsigned srcStride, unsigned rowBytes, unsigned rows,
              unsigned dstStride) {
  if (rowBytes == srcStride && dstStride == rowBytes) {
    std::memcpy(dst, src, static_cast<std::size_t>(rowBytes) * rows);
    return;
  }
  // A destination stride narrower than the row cuts each row to dstStride bytes instead of running
  // into the next row; e.g. rowBytes 1440 with dstStride 1536 copies 1440 bytes per row.
  const std::size_t n = std::min(rowBytes, dstStride);
  for (unsigned r = 0; r < rows; ++r, src += srcStride, dst += dstStride) std::memcpy(dst, src, n);
}

}  // namespace brantel::vidora

using brantel::vidora::BltPlane;

extern "C" {

void BltYUV420Planar(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV, unsigned srcStride,
                     unsigned width, unsigned height, std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV,
                     unsigned dstStride) {
  BltPlane(dstY, srcY, srcStride, width, height, dstStride);
  // Chroma planes take half the width, height and strides, rounded down: width 721 gives 360-byte
  // rows.
  BltPlane(dstU, srcU, srcStride / 2, width / 2, height / 2, dstStride / 2);
  BltPlane(dstV, srcV, srcStride / 2, width / 2, height / 2, dstStride / 2);
}

void BltNV12(const std::uint8_t* srcY, const std::uint8_t* srcUV, unsigned srcStride, unsigned width, unsigned height,
             std::uint8_t* dstY, std::uint8_t* dstUV, unsigned dstStride) {
  BltPlane(dstY, srcY, srcStride, width, height, dstStride);
  // The interleaved UV plane keeps width bytes per row (width / 2 pairs of two bytes) and the luma
  // stride, over half the rows.
  BltPlane(dstUV, srcUV, srcStride, width, height / 2, dstStride);
}

void BltYUV422(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
               unsigned dstStride) {
  // Packed 4:2:2 carries two bytes per pixel; RGB24 and RGB32 below use three and four.
  BltPlane(dst, src, srcStride, 2 * width, height, dstStride);
}

void BltRGB24(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
              unsigned dstStride) {
  BltPlane(dst, src, srcStride, 3 * width, height, dstStride);
}

void BltRGB32(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height, std::uint8_t* dst,
              unsigned dstStride) {
  BltPlane(dst, src, srcStride, 4 * width, height, dstStride);
}

}  // extern "C"
