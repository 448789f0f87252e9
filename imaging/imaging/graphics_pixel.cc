// Reading and writing single pixels of a bitmap, with blending below full
// alpha.
#include <stdexcept>

#include "brantel/imaging/bitmap.h"
#include "brantel/imaging/graphics_bitmap.h"
#include "imaging/draw_ink.h"

namespace brantel::imaging {

namespace {

using draw::BlendYuv;

bool Inside(const Bitmap& b, int x, int y) { return x >= 0 && y >= 0 && x < b.GetWidth() && y < b.GetHeight(); }

std::uint8_t* At(Bitmap& b, unsigned plane, int x, int y) {
  // The row offset is computed in ptrdiff_t before the stride multiply. x is a byte offset, so
  // callers scale it by the pixel size.
  return b.GetData(plane) + static_cast<std::ptrdiff_t>(y) * b.GetStride(plane) + x;
}

void Put(std::uint8_t& sample, std::uint8_t target, std::uint8_t alpha) {
  // Full alpha stores the target exactly; lower alpha blends it into the existing sample.
  sample = alpha == 255 ? target : BlendYuv(sample, target, alpha);
}

}  // namespace

Color GraphicsBitmap::GetPixel(int x, int y) {
  Bitmap& b = *bitmap_;
  if (!Inside(b, x, y)) throw std::range_error("Coordinates outside destination area");
  switch (b.GetPixelFormat()) {
    case PIX_FMT_YUV420P: {
      // An odd last row or column has no chroma of its own: the nearest one.
      const int cw = b.GetWidth() / 2, ch = b.GetHeight() / 2;
      std::uint8_t u = 128, v = 128;
      if (cw > 0 && ch > 0) {
        // Clamps to the last chroma sample: width 5 gives cw 2, so x = 4 reads chroma column 1. A
        // width or height of 1 leaves no chroma, and neutral 128 is returned.
        const int cx = std::min(x / 2, cw - 1), cy = std::min(y / 2, ch - 1);
        u = *At(b, 1, cx, cy);
        v = *At(b, 2, cx, cy);
      }
      return Color(YUV, 255, *At(b, 0, x, y), u, v);
    }
    case PIX_FMT_YUV422: {
      // Each pair of pixels is four bytes, U Y0 V Y1, so pixel x has its luma at 2x + 1: x = 5
      // reads luma byte 11 and chroma bytes 8 and 10 of pair 2.
      const std::uint8_t* row = At(b, 0, 0, y);
      const int pair = x / 2;
      const std::uint8_t luma = row[2 * x + 1];
      if (pair < b.GetWidth() / 2) return Color(YUV, 255, luma, row[4 * pair], row[4 * pair + 2]);
      // The odd last column of an odd width: luma only, chroma of the pair before.
      if (pair > 0) return Color(YUV, 255, luma, row[4 * pair - 4], row[4 * pair - 2]);
      return Color(YUV, 255, luma, 128, 128);
    }
    case PIX_FMT_RGB24: {
      // Byte 2 becomes c1 and byte 0 becomes c3. Alpha is 255 here and byte 3 for RGBA32.
      const std::uint8_t* px = At(b, 0, 3 * x, y);
      return Color(RGB, 255, px[2], px[1], px[0]);
    }
    case PIX_FMT_RGBA32: {
      const std::uint8_t* px = At(b, 0, 4 * x, y);
      return Color(ARGB, px[3], px[2], px[1], px[0]);
    }
    default: throw std::domain_error("Operation not implemented for this pixelformat");
  }
}

Status GraphicsBitmap::SetPixel(const Pen& pen, int x, int y) {
  Bitmap& b = *bitmap_;
  // Unlike GetPixel, a point outside returns OutOfBounds rather than throwing.
  if (!Inside(b, x, y)) return OutOfBounds;
  const PixelFormat format = b.GetPixelFormat();
  if (format == PIX_FMT_RGB24) return Ok;
  if (format != PIX_FMT_YUV420P && format != PIX_FMT_YUV422 && format != PIX_FMT_RGBA32) return FormatMismatch;
  const draw::Ink ink = draw::PrepareInk(pen.GetColor(), format);
  if (ink.a == 0) return Ok;

  if (format == PIX_FMT_YUV420P) {
    Put(*At(b, 0, x, y), ink.c1, ink.a);
    // One chroma sample serves a 2x2 block of luma, so this recolours the pixel's neighbours too;
    // an odd last row or column changes luma only.
    if (x / 2 < b.GetWidth() / 2 && y / 2 < b.GetHeight() / 2) {
      Put(*At(b, 1, x / 2, y / 2), ink.c2, ink.a);
      Put(*At(b, 2, x / 2, y / 2), ink.c3, ink.a);
    }
  } else if (format == PIX_FMT_YUV422) {
    std::uint8_t* row = At(b, 0, 0, y);
    const int pair = x / 2;
    Put(row[2 * x + 1], ink.c1, ink.a);
    // The pair's chroma is shared with the partner pixel, and the odd last column has none of its
    // own.
    if (pair < b.GetWidth() / 2) {
      Put(row[4 * pair], ink.c2, ink.a);
      Put(row[4 * pair + 2], ink.c3, ink.a);
    }
  } else {
    std::uint8_t* px = At(b, 0, 4 * x, y);
    if (ink.a == 255) {
      px[0] = ink.c3;
      px[1] = ink.c2;
      px[2] = ink.c1;
    } else {
      // Weights the ink by a and the old byte by 255 - a, then shifts right by 8: a = 128 with ink
      // 200 over 0 gives (128 * 200) >> 8 = 100.
      const unsigned a = ink.a, keep = 255 - a;
      px[0] = static_cast<std::uint8_t>((a * ink.c3 + keep * px[0]) >> 8);
      px[1] = static_cast<std::uint8_t>((a * ink.c2 + keep * px[1]) >> 8);
      px[2] = static_cast<std::uint8_t>((a * ink.c1 + keep * px[2]) >> 8);
      px[3] = static_cast<std::uint8_t>((255u * px[3]) >> 8);
    }
  }
  return Ok;
}

}  // namespace brantel::imaging
