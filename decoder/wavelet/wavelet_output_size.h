// The packed picture WaveletDecompress writes for a request, worked out
// before the call so that the destination can be checked and sized: the
// engine halves the field width until it is no wider than the requested
// width (requests of 176 and 88 count as 352 and 176 with twice the
// height), rounds the result down to a multiple of 8, halves the height from
// the second halving on, doubles the rows when the (mapped) requested height
// is more than 10 lines above the field's, and writes each row at a stride of
// 2 x max(requested width, output width) bytes.
#pragma once

#include <cstddef>

namespace brantel::pv_internals {

struct PackedOutput {
  bool valid = false;  // false: the engine refuses a picture this small
  unsigned width = 0;  // pixels
  unsigned rows = 0;
  std::size_t stride = 0;  // bytes from one row to the next in the engine's output
  // Bytes the engine writes (rows x stride).
  std::size_t bytes() const { return static_cast<std::size_t>(rows) * stride; }
  // Bytes of the picture once its rows are back to back.
  std::size_t packedBytes() const { return static_cast<std::size_t>(rows) * width * 2; }
};

PackedOutput PredictPackedOutput(unsigned fieldWidth, unsigned fieldHeight, unsigned requestedWidth,
                                 unsigned requestedHeight);

}  // namespace brantel::pv_internals
