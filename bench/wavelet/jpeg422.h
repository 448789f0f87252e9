// libjpeg-turbo as the yardstick of the wavelet benchmarks: a field's own Y, U
// and V planes as a baseline 4:2:2 JPEG (raw data in), its decode back to
// planes (raw data out), and the error handler that turns a libjpeg failure
// into a jump back to the caller.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "picture_io.h"

namespace bench {

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr c);

// Empty when libjpeg fails. optimize: optimised Huffman tables.
std::vector<std::uint8_t> EncodeJpeg422(const brantel::tool::YuvField& f, int quality, bool optimize);

// Planar output of a JPEG decode of a width x height picture: rows padded to
// whole blocks, strides 16 bytes wider than the planes.
struct JpegPlanes {
  std::vector<std::uint8_t> y, u, v;
  int yStride = 0, cStride = 0;
  JpegPlanes(int width, int height);
};

// Decodes a 4:2:2 JPEG of the planes' size; false when libjpeg fails.
bool DecodeJpeg422(const std::vector<std::uint8_t>& jpeg, JpegPlanes& p);

}  // namespace bench
