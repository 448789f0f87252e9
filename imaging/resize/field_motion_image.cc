// Field422toMotionImage: a planar box-averaged reduction of a UYVY picture.
// The box size follows the picture size (c pixels by n rows for luma, twice
// that for chroma), over the used width d and height b.
#include "vidora/resize.h"

namespace {

// c and n are the luma box width and height; d and b are the columns and rows used. Columns past d
// and rows past b are never read.
struct Reduction {
  int c, d, n, b;
};

Reduction ReductionFor(int width, int height) {
  Reduction r{1, width, 1, height};
  // Example: 720 x 486 gives c = 4, d = 704, n = 4, b = 480, which yields 176 x 120 luma and 88 x
  // 60 chroma values. Sizes outside these ranges keep boxes of 1 and the full size.
  if (width >= 704 && width <= 720) r.c = 4, r.d = 704;
  else if (width >= 352 && width <= 360) r.c = 2, r.d = 352;
  else if (width >= 176 && width <= 180) r.c = 1, r.d = 176;
  if (height >= 121 && height <= 122) r.n = 1, r.b = 120;
  else if (height >= 240 && height <= 243) r.n = 2, r.b = 240;
  else if (height == 288) r.n = 2;
  else if (height >= 480 && height <= 486) r.n = 4, r.b = 480;
  else if (height == 576) r.n = 4;
  return r;
}

}  // namespace

// dstY must hold (d / c) x (b / n) bytes, and dstU and dstV must hold (d / 2c) x (b / 2n) bytes
// each, written row by row.
void Field422toMotionImage(const std::uint8_t* src, int width, int height, std::uint8_t* dstY, std::uint8_t* dstU,
                           std::uint8_t* dstV) {
  if (width < 2 || height < 1) return;
  const Reduction r = ReductionFor(width, height);
  const long stride = 2L * width;
  const int lumaColumns = r.d / r.c, lumaRows = r.b / r.n;
  for (int y = 0; y < lumaRows; ++y)
    for (int x = 0; x < lumaColumns; ++x) {
      int sum = 0;
      for (int i = 0; i < r.n; ++i)
        for (int j = 0; j < r.c; ++j) sum += src[(static_cast<long>(y) * r.n + i) * stride + 2L * (x * r.c + j) + 1];
      *dstY++ = static_cast<std::uint8_t>(sum / (r.n * r.c));
    }
  // A chroma box is c pairs (2c pixels) by 2n rows. Division rounds down, so with an odd number of
  // luma rows the last one gets no chroma.
  const int chromaColumns = r.d / (2 * r.c), chromaRows = r.b / (2 * r.n);
  for (int y = 0; y < chromaRows; ++y)
    for (int x = 0; x < chromaColumns; ++x) {
      int u = 0, v = 0;
      for (int i = 0; i < 2 * r.n; ++i) {
        const std::uint8_t* pairs = src + (static_cast<long>(y) * 2 * r.n + i) * stride + 4L * x * r.c;
        for (int j = 0; j < r.c; ++j) u += pairs[4 * j], v += pairs[4 * j + 2];
      }
      *dstU++ = static_cast<std::uint8_t>(u / (2 * r.n * r.c));
      *dstV++ = static_cast<std::uint8_t>(v / (2 * r.n * r.c));
    }
}
