// Synthetic moving pictures for the Delta codec tests and benchmarks: a
// textured static scene with a few objects that move from frame to frame,
// made as a 720 x 288 field (planar 4:2:2), its wavelet image (from the
// wavelet encoder) and the packed picture at each codec size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brantel::quillet::testing {

struct MovingFrame {
  std::vector<uint8_t> y, u, v;         // 720 x 288, 360 x 288, 360 x 288
  std::vector<uint8_t> wavelet;         // the field's wavelet image
};

// Frame `index` of the sequence (deterministic).
MovingFrame MakeMovingFrame(int index, int waveletQuality = 75);

// The frame as packed U Y0 V Y1 at width x height (box-averaged from the
// field; 720 x 288, 360 x 288, 176 x 144 or 88 x 72).
std::vector<uint8_t> PackedAt(const MovingFrame& frame, int width, int height);

// PSNR in dB of two pictures of equal size (99 when equal).
double Psnr(const uint8_t* a, const uint8_t* b, size_t bytes);

}  // namespace brantel::quillet::testing
