/*
 * Draws deterministic 720 x 288 planar 4:2:2 test fields and encodes each one with the ondrel
 * Encoder; an encoder failure throws std::runtime_error with the encoder's message. PackedAt
 * box-averages a field down to a codec size in packed order, and Psnr scores a decoded picture
 * against it.
 */
#include "moving_pictures.h"

#include <ondrel/encoder.h>

#include <cmath>
#include <stdexcept>

namespace brantel::quillet::testing {

namespace {

constexpr int kW = 720;
constexpr int kH = 288;

// Saturates to 0 and 255 and otherwise rounds to the nearest value.
uint8_t Clamp(double v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5)); }

}  // namespace

MovingFrame MakeMovingFrame(int index, int waveletQuality) {
  MovingFrame f;
  f.y.resize(kW * kH);
  f.u.resize(kW / 2 * kH);
  f.v.resize(kW / 2 * kH);
  // Two objects: a bright disc moving right, a dark bar moving down.
  const double discX = 60 + 7.0 * index, discY = 140 + 40 * std::sin(index * 0.07);
  // The bar moves down 3 lines per frame and wraps at 288.
  const int barY = (index * 3) % kH;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      double luma = 100 + 50 * std::sin(x * 0.05) * std::cos(y * 0.07) + ((x / 40 + y / 36) % 2) * 30;
      // Adding 2 * kW keeps the fmod argument positive, so the disc wraps around and comes back in
      // from the left edge.
      const double dx = std::fmod(x - discX + 2 * kW, static_cast<double>(kW)) - 0, dy = y - discY;
      // 900 is 30 squared, so the disc has a radius of 30 and is brightest at its centre.
      if (dx * dx + dy * dy < 900) luma = 220 - 0.05 * (dx * dx + dy * dy);
      if (y >= barY && y < barY + 12 && x > 400 && x < 560) luma = 30;
      f.y[y * kW + x] = Clamp(luma);
    }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW / 2; ++x) {
      f.u[y * kW / 2 + x] = Clamp(128 + 40 * std::sin((x + index) * 0.02));
      f.v[y * kW / 2 + x] = Clamp(128 + 30 * std::cos(y * 0.03));
    }
  brantel::ondrel::EncoderField field;
  field.y = f.y.data();
  field.yStride = kW;
  field.u = f.u.data();
  field.uStride = kW / 2;
  field.v = f.v.data();
  field.vStride = kW / 2;
  brantel::ondrel::EncoderSettings settings;
  settings.quality = waveletQuality;
  brantel::ondrel::EncodedImage image;
  brantel::ondrel::Encoder encoder;
  if (!encoder.Encode(field, settings, &image)) throw std::runtime_error(encoder.error());
  f.wavelet = std::move(image.stream);
  return f;
}

std::vector<uint8_t> PackedAt(const MovingFrame& f, int width, int height) {
  // Integer division gives sx = 4 for 176 and 8 for 88, which covers 704 of the 720 columns. sy is
  // 2 for 144 rows and 4 for 72.
  const int sx = kW / width, sy = kH / height;  // 1, 2, 4 or 8 (176 and 88 leave a margin)
  std::vector<uint8_t> out(static_cast<size_t>(width) * height * 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; x += 2) {
      double yy[2] = {0, 0}, uu = 0, vv = 0;
      for (int j = 0; j < sy; ++j)
        for (int i = 0; i < 2 * sx; ++i) {
          const int px = x * sx + i, py = y * sy + j;
          yy[i / sx] += f.y[py * kW + px];
          uu += f.u[py * kW / 2 + px / 2];
          vv += f.v[py * kW / 2 + px / 2];
        }
      const double n = sx * sy;
      uint8_t* p = &out[(static_cast<size_t>(y) * width + x) * 2];
      p[0] = Clamp(uu / (2 * n));
      p[1] = Clamp(yy[0] / n);
      p[2] = Clamp(vv / (2 * n));
      p[3] = Clamp(yy[1] / n);
    }
  return out;
}

double Psnr(const uint8_t* a, const uint8_t* b, size_t bytes) {
  double se = 0;
  for (size_t i = 0; i < bytes; ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    se += d * d;
  }
  if (se == 0) return 99;
  // Equal pictures return 99 instead of dividing by a zero error. For example, a mean squared
  // error of 1 gives about 48.13 dB.
  return 10 * std::log10(255.0 * 255.0 * bytes / se);
}

}  // namespace brantel::quillet::testing
