// Clipped writes of drawing units into bitmap planes.
#include "imaging/draw_area.h"

#include <algorithm>

namespace brantel::imaging::draw {

// Caches pointers and strides of at most three planes; the chroma extents and pair count are
// halves rounded down, e.g. width 5 gives 2 pairs and chroma width 2.
Canvas::Canvas(Bitmap& bitmap)
    : format_(bitmap.GetPixelFormat()),
      width_(bitmap.GetWidth()),
      height_(bitmap.GetHeight()),
      chromaWidth_(width_ / 2),
      chromaHeight_(height_ / 2),
      pairs_(width_ / 2) {
  for (unsigned p = 0; p < bitmap.GetNumPlanes() && p < 3; ++p) {
    data_[p] = bitmap.GetData(p);
    stride_[p] = bitmap.GetStride(p);
  }
  // A bitmap without planes gets zero extents, so every write below is clipped away.
  if (bitmap.GetNumPlanes() == 0) width_ = height_ = chromaWidth_ = chromaHeight_ = pairs_ = 0;
}

// Luma samples are clipped one by one, but chroma is written only when the block lies inside the
// chroma extents: at width 5, block bx = 2 writes luma column 4 and no U or V.
void Canvas::Block420(const Ink& ink, std::int64_t bx, std::int64_t by) {
  if (bx < 0 || by < 0) return;
  // Alpha 255 replaces the samples; any other alpha blends each one with BlendYuv.
  const bool replace = ink.a == 255;
  for (std::int64_t y = 2 * by; y < 2 * by + 2 && y < height_; ++y) {
    std::uint8_t* row = Row(0, y);
    for (std::int64_t x = 2 * bx; x < 2 * bx + 2 && x < width_; ++x)
      row[x] = replace ? ink.c1 : BlendYuv(row[x], ink.c1, ink.a);
  }
  if (bx >= chromaWidth_ || by >= chromaHeight_) return;
  std::uint8_t& u = Row(1, by)[bx];
  std::uint8_t& v = Row(2, by)[bx];
  u = replace ? ink.c2 : BlendYuv(u, ink.c2, ink.a);
  v = replace ? ink.c3 : BlendYuv(v, ink.c3, ink.a);
}

void Canvas::Pair422(const Ink& ink, std::int64_t px, std::int64_t row) {
  if (px < 0 || px >= pairs_ || row < 0 || row >= height_) return;
  // Each pair is four bytes U Y V Y; both luma bytes get c1.
  std::uint8_t* pair = Row(0, row) + 4 * px;
  pair[0] = ink.c2;
  pair[1] = ink.c1;
  pair[2] = ink.c3;
  pair[3] = ink.c1;
}

void Canvas::PixelRgb(const Ink& ink, std::int64_t x, std::int64_t y) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  // Memory order is B, G, R for RGB24 and B, G, R, A for RGBA32; other formats are left untouched.
  if (format_ == PIX_FMT_RGB24) {
    std::uint8_t* px = Row(0, y) + 3 * x;
    px[0] = ink.c3;
    px[1] = ink.c2;
    px[2] = ink.c1;
  } else if (format_ == PIX_FMT_RGBA32) {
    std::uint8_t* px = Row(0, y) + 4 * x;
    px[0] = ink.c3;
    px[1] = ink.c2;
    px[2] = ink.c1;
    px[3] = ink.a;
  }
}

void Canvas::FillArea(const Ink& ink, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) {
  // The rectangle is clipped to the bitmap first, so the unit loops below start and end inside it.
  x0 = std::max<std::int64_t>(x0, 0);
  y0 = std::max<std::int64_t>(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  if (x0 > x1 || y0 > y1) return;
  switch (format_) {
    case PIX_FMT_YUV420P:
      if (ink.a == 0) return;
      // Covers every block touching the area: x0 = 3, x1 = 4 gives blocks 1..2, i.e. pixel columns
      // 2..5 before clipping.
      for (std::int64_t by = y0 / 2; by <= y1 / 2; ++by)
        for (std::int64_t bx = x0 / 2; bx <= x1 / 2; ++bx) Block420(ink, bx, by);
      break;
    case PIX_FMT_YUV422:
      for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t px = x0 / 2; px <= x1 / 2; ++px) Pair422(ink, px, y);
      break;
    case PIX_FMT_RGB24:
    case PIX_FMT_RGBA32:
      for (std::int64_t y = y0; y <= y1; ++y)
        for (std::int64_t x = x0; x <= x1; ++x) PixelRgb(ink, x, y);
      break;
    default: break;
  }
}

}  // namespace brantel::imaging::draw
