// Copy of one plane between buffers of different strides (all in bytes).
#pragma once

#include <cstdint>

namespace brantel::vidora {

// With rowBytes == srcStride == dstStride: one block copy of rowBytes * rows
// bytes. Otherwise `rows` copies of min(rowBytes, dstStride) bytes, the source
// advancing by srcStride and the destination by dstStride.
void BltPlane(std::uint8_t* dst, const std::uint8_t* src, unsigned srcStride, unsigned rowBytes, unsigned rows,
              unsigned dstStride);

}  // namespace brantel::vidora
