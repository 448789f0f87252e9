/*
 * Predicts the engine's packed output by replaying its halving loop on the field size. Example: a
 * 176 x 144 request maps to 352 x 288. The width halves 720 to 360 with the height kept, then 360
 * to 180 with the height at 144. That gives width 176, rows 144 and stride 352.
 */
#include "wavelet_output_size.h"

#include <algorithm>

namespace brantel::pv_internals {

namespace {
// The coarsest scale level the engine goes down to.
constexpr int kLowestLevel = 5;
}  // namespace

PackedOutput PredictPackedOutput(unsigned fieldWidth, unsigned fieldHeight, unsigned requestedWidth,
                                 unsigned requestedHeight) {
  unsigned target = requestedWidth, targetHeight = requestedHeight;
  if (requestedWidth == 176 || requestedWidth == 88) {
    target = 2 * requestedWidth;
    targetHeight = 2 * requestedHeight;
  }
  const bool doubled = targetHeight > fieldHeight + 10;
  unsigned a = fieldWidth, b = fieldHeight;
  // Level 0 halves the width only; at most six halvings are made, however small the request.
  for (int level = 0; target < a && level <= kLowestLevel; ++level) {
    a = (a + 1) / 2;
    if (level > 0) b = (b + 1) / 2;
  }
  PackedOutput out;
  // Too narrow or too short an output is refused and left marked invalid.
  if (a < 4 || b < 4 || a / 8 * 8 < 4) return out;
  out.valid = true;
  out.width = a / 8 * 8;
  out.rows = doubled ? 2 * b : b;
  out.stride = 2 * static_cast<std::size_t>(std::max(requestedWidth, out.width));
  return out;
}

}  // namespace brantel::pv_internals
