// The floating-point YUV to RGB rule (single precision, full-range BT.601
// factors) shared by the tail of the planar conversion and the high-quality
// UYVY conversion. u and v are already centred (U - 128, V - 128).
#pragma once

#include <cstdint>

namespace brantel::vidora {

// Below 0 gives 0, above 255 gives 255, the rest is truncated toward zero.
inline std::uint8_t FloatToByte(float x) {
  if (x < 0.0f) return 0;
  if (x > 255.0f) return 255;
  return static_cast<std::uint8_t>(x);
}

// Writes B, G, R.
inline void YuvToBgrFloat(float y, float u, float v, std::uint8_t* bgr) {
  bgr[0] = FloatToByte(y + 1.772f * u);
  bgr[1] = FloatToByte(y - 0.34414f * u - 0.71414f * v);
  bgr[2] = FloatToByte(y + 1.402f * v);
}

}  // namespace brantel::vidora
