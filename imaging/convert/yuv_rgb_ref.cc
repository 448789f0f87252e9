#include <algorithm>

#include "convert/yuv_rgb_rows.h"

namespace brantel::vidora {

namespace {

std::uint8_t Clamp255(int x) { return static_cast<std::uint8_t>(std::clamp(x, 0, 255)); }

// The three offsets of one UYVY pair; >> on a negative int is an arithmetic
// shift (C++20).
struct PairOffsets {
  int b, g, r;
};

PairOffsets FastOffsets(int U, int V) {
  const int u = U - 128, v = V - 128;
  return {(453 * u) >> 8, ((1 - 88 * u) >> 8) + ((1 - 183 * v) >> 8), (359 * v) >> 8};
}

// B, G, R of one planar pixel by the 6-bit rule.
void PlanarToBgr(int y, int u, int v, std::uint8_t* bgr) {
  const int Y = 64 * y, cu = u - 128, cv = v - 128;
  // Every sum stays within a signed 16-bit range: |64Y + 113u| < 32768.
  bgr[0] = Clamp255((Y + 113 * cu) >> 6);
  bgr[1] = Clamp255((Y - 22 * cu - 46 * cv) >> 6);
  bgr[2] = Clamp255((Y + 89 * cv) >> 6);
}

}  // namespace

void UyvyToRgb32Row_C(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  for (int i = 0; i < pairs; ++i, src += 4, dst += 8) {
    const PairOffsets o = FastOffsets(src[0], src[2]);
    for (int k = 0; k < 2; ++k) {
      const int y = src[1 + 2 * k];
      dst[4 * k + 0] = Clamp255(y + o.b);
      dst[4 * k + 1] = Clamp255(y + o.g);
      dst[4 * k + 2] = Clamp255(y + o.r);
      dst[4 * k + 3] = static_cast<std::uint8_t>(y);
    }
  }
}

void UyvyToRgb24Row_C(const std::uint8_t* src, std::uint8_t* dst, int pairs) {
  for (int i = 0; i < pairs; ++i, src += 4, dst += 6) {
    const PairOffsets o = FastOffsets(src[0], src[2]);
    for (int k = 0; k < 2; ++k) {
      const int y = src[1 + 2 * k];
      dst[3 * k + 0] = Clamp255(y + o.b);
      dst[3 * k + 1] = Clamp255(y + o.g);
      dst[3 * k + 2] = Clamp255(y + o.r);
    }
  }
}

void I420ToRgb32Row_C(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                      int width) {
  for (int i = 0; i < width; ++i, dst += 4) {
    PlanarToBgr(y[i], u[i / 2], v[i / 2], dst);
    dst[3] = 0;
  }
}

void I420ToRgb24Row_C(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                      int width) {
  for (int i = 0; i < width; ++i, dst += 3) PlanarToBgr(y[i], u[i / 2], v[i / 2], dst);
}

}  // namespace brantel::vidora
