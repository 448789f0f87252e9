// Writing drawing units into a bitmap's planes, each clipped to the bitmap:
// 2 x 2 blocks (PIX_FMT_YUV420P: four luma samples, one U and one V), pixel
// pairs (PIX_FMT_YUV422: U Y V Y), single pixels (RGB). Nothing is written
// outside the planes; on yuv420p an odd last row or column has luma only.
#pragma once

#include <cstdint>

#include "brantel/imaging/bitmap.h"
#include "imaging/draw_ink.h"

namespace brantel::imaging::draw {

class Canvas {
 public:
  explicit Canvas(Bitmap& bitmap);

  PixelFormat format() const { return format_; }
  std::int64_t width() const { return width_; }
  std::int64_t height() const { return height_; }

  // One 2 x 2 block (block coordinates): replaced when the alpha is 255,
  // else blended.
  void Block420(const Ink& ink, std::int64_t bx, std::int64_t by);
  // One pixel pair of one row (pair column, row): U, Y, V, Y, no blending.
  void Pair422(const Ink& ink, std::int64_t px, std::int64_t row);
  // One pixel: B, G, R (RGB24) or the 32-bit A R G B value (RGBA32).
  void PixelRgb(const Ink& ink, std::int64_t x, std::int64_t y);

  // Covers the pixels x0..x1 x y0..y1 (inclusive, inside the bitmap) at the
  // format's unit: the blocks or pairs holding them on YUV (nothing on
  // yuv420p with alpha 0), the pixels on RGB.
  void FillArea(const Ink& ink, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1);

 private:
  std::uint8_t* Row(unsigned plane, std::int64_t row) const { return data_[plane] + row * stride_[plane]; }

  PixelFormat format_;
  std::int64_t width_, height_;
  std::int64_t chromaWidth_, chromaHeight_;  // yuv420p: samples in use of U and V
  std::int64_t pairs_;                       // yuv422: whole pixel pairs per row
  std::uint8_t* data_[3] = {nullptr, nullptr, nullptr};
  std::int64_t stride_[3] = {0, 0, 0};
};

}  // namespace brantel::imaging::draw
