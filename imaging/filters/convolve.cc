// Convolution of planar pictures with a square kernel of single-precision
// weights; samples outside the picture repeat the edge.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "vidora/filters.h"

namespace {

struct Area {
  int left, top, right, bottom;        // pixels written: [left, right) x [top, bottom)
  int maxSampleX, maxSampleY;          // samples clamp to 0 .. max
};

// One pass over a plane: reads `in` (which may be `out`, for later passes
// that work in place) and writes `out`; rows `rowLength` bytes long.
void ConvolvePass(const unsigned char* in, unsigned char* out, int rowLength, const Area& a, const float* kernel,
                  int radius) {
  const int side = 2 * radius + 1;
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      float acc = 0.0f;
      for (int dy = -radius; dy <= radius; ++dy) {
        const int sy = std::clamp(y + dy, 0, a.maxSampleY);
        const unsigned char* row = in + static_cast<long>(sy) * rowLength;
        const float* k = kernel + (dy + radius) * side + radius;
        for (int dx = -radius; dx <= radius; ++dx) {
          const int sx = std::clamp(x + dx, 0, a.maxSampleX);
          acc += k[dx] * static_cast<float>(row[sx]);
        }
      }
      acc = acc < 0.0f ? 0.0f : (acc > 255.0f ? 255.0f : acc);
      out[static_cast<long>(y) * rowLength + x] = static_cast<unsigned char>(acc);
    }
  }
}

void ConvolvePlane(const unsigned char* src, unsigned char* dst, int rowLength, const Area& a, const float* kernel,
                   int radius, int passes) {
  if (!src || !dst || a.left >= a.right || a.top >= a.bottom) return;
  for (int p = 0; p < passes; ++p) ConvolvePass(p == 0 ? src : dst, dst, rowLength, a, kernel, radius);
}

}  // namespace

int DLL_ConvolvePlanarImg(const unsigned char* srcY, const unsigned char* srcU, const unsigned char* srcV, int width,
                          int height, unsigned char* dstY, unsigned char* dstU, unsigned char* dstV,
                          const float* kernel, int radius, RECT rect, int passes, int planes, bool normalise) {
  // A radius beyond the picture adds nothing but clamped samples; the bound
  // keeps the kernel size arithmetic small.
  if (!kernel || width <= 0 || height <= 0 || radius < 0 || radius > 4096 || passes <= 0) return 0;
  const int side = 2 * radius + 1;
  const long count = static_cast<long>(side) * side;
  std::unique_ptr<float[]> k(new (std::nothrow) float[count]);
  if (!k) return 0;
  std::copy(kernel, kernel + count, k.get());
  if (normalise) {
    float sum = 0.0f;
    for (long i = 0; i < count; ++i) sum += k[i];
    if (std::fabs(sum) > 1e-8f)
      for (long i = 0; i < count; ++i) k[i] /= sum;
  }
  if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) rect = {0, 0, width, height};
  // The rectangle is clipped to the picture.
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  rect.right = std::min(rect.right, width);
  rect.bottom = std::min(rect.bottom, height);

  if (planes & 1) {
    Area luma{rect.left, rect.top, rect.right, rect.bottom, width - 1, height - 1};
    ConvolvePlane(srcY, dstY, width, luma, k.get(), radius, passes);
  }
  // Chroma: rows top/2 .. bottom/2 - 2 and columns left/2 .. right/2 - 1,
  // samples clamped to that same bottom row and right column.
  Area chroma{rect.left / 2, rect.top / 2, rect.right / 2, rect.bottom / 2 - 1, rect.right / 2 - 1,
              rect.bottom / 2 - 2};
  if (chroma.maxSampleX >= 0 && chroma.maxSampleY >= 0) {
    if (planes & 2) ConvolvePlane(srcU, dstU, width / 2, chroma, k.get(), radius, passes);
    if (planes & 4) ConvolvePlane(srcV, dstV, width / 2, chroma, k.get(), radius, passes);
  }
  return 0;
}
