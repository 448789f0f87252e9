#include "panvex/image_helpers.h"

namespace brantel {

namespace {

inline unsigned char ToByte(double value) {
  // Truncation toward zero; the coefficients keep every value in 0..255.
  return static_cast<unsigned char>(static_cast<int>(value));
}

}  // namespace

bool BGR24toYV12(const CImgAutoBuffer& source, CImgAutoBuffer& destination) {
  const unsigned long width = source.width(), height = source.height();
  const unsigned long pairs = width / 2;
  const CBufferHolder in = source[PLANE_Y];
  const CBufferHolder y = destination[PLANE_Y], cr = destination[PLANE_U], cb = destination[PLANE_V];
  const unsigned char* src = in;
  unsigned char *outY = y, *outCr = cr, *outCb = cb;
  // Every row pair and every plane write must lie inside the buffers.
  const unsigned long rows = height / 2 * 2;
  if (!src || !outY || !outCr || !outCb || 3 * width * rows > in.GetSize() || width * rows > y.GetSize() ||
      pairs * (rows / 2) > cr.GetSize() || pairs * (rows / 2) > cb.GetSize())
    return true;

  // Coefficients held in single precision, arithmetic in double (so that
  // white gives exactly 255).
  constexpr float kYr = 0.299f, kYg = 0.587f, kYb = 0.114f;
  constexpr float kCrR = 0.5f, kCrG = 0.41869f, kCrB = 0.08131f;
  constexpr float kCbB = 0.5f, kCbG = 0.33126f, kCbR = 0.16874f;
  for (unsigned long row = 0; row < rows; ++row) {
    const unsigned char* line = src + row * 3 * width;
    unsigned char* lumaLine = outY + row * width;
    for (unsigned long x = 0; x < width; ++x) {
      const double b = line[3 * x], g = line[3 * x + 1], r = line[3 * x + 2];
      lumaLine[x] = ToByte(kYr * r + kYg * g + kYb * b);
    }
    if (row % 2) continue;
    unsigned char* crLine = outCr + row / 2 * pairs;
    unsigned char* cbLine = outCb + row / 2 * pairs;
    for (unsigned long p = 0; p < pairs; ++p) {
      const double b = line[6 * p], g = line[6 * p + 1], r = line[6 * p + 2];
      crLine[p] = ToByte(128.0 + kCrR * r - kCrG * g - kCrB * b);
      cbLine[p] = ToByte(kCbB * b - (kCbG * g + kCbR * r) + 128.0);
    }
  }
  return true;
}

}  // namespace brantel
