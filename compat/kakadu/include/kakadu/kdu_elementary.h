// Elementary types of the JPEG 2000 SDK interface that the decoders are
// written against. This stand-in implements the interface on OpenJPEG.
#pragma once

#include <cstdint>

using kdu_byte = std::uint8_t;
using kdu_int32 = std::int32_t;
using kdu_long = std::int64_t;

// Every SDK error ends the current operation by throwing this integer, after
// the error text went to the error sink (see kdu_messaging.h).
using kdu_exception = int;
constexpr kdu_exception KDU_ERROR_EXCEPTION = 0x6b647545;  // "kduE"

// Capabilities a compressed source reports (combinable bit flags).
constexpr int KDU_SOURCE_CAP_SEQUENTIAL = 1;
constexpr int KDU_SOURCE_CAP_SEEKABLE = 2;
constexpr int KDU_SOURCE_CAP_CACHED = 4;

struct kdu_coords {
  int x = 0;
  int y = 0;
};

// A rectangle: position and size.
struct kdu_dims {
  kdu_coords pos;
  kdu_coords size;
  long long area() const { return static_cast<long long>(size.x) * size.y; }
};
