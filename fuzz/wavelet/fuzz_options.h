// Call options of the engine fuzz targets, taken from the first input byte so
// that the fuzzer explores them together with the stream that follows:
//   bit 0     NTSC field (720 x 243) instead of PAL (720 x 288)
//   bits 1-2  requested width 720, 360, 176 or 88
//   bit 3     luma only
//   bit 4     target-specific (line doubling; quantisers in delta streams)
//   bit 5     target-specific (decoding in place)
#pragma once

#include <cstddef>
#include <cstdint>

namespace ondrel_fuzz {

struct CallOptions {
  unsigned short width = 720;
  unsigned short height = 288;
  unsigned short requestedWidth = 720;
  bool lumaOnly = false;
  bool flag4 = false;
  bool flag5 = false;
};

inline CallOptions ParseOptions(uint8_t b) {
  static constexpr unsigned short kWidths[] = {720, 360, 176, 88};
  CallOptions o;
  o.height = (b & 1) ? 243 : 288;
  o.requestedWidth = kWidths[(b >> 1) & 3];
  o.lumaOnly = (b >> 3) & 1;
  o.flag4 = (b >> 4) & 1;
  o.flag5 = (b >> 5) & 1;
  return o;
}

}  // namespace ondrel_fuzz
