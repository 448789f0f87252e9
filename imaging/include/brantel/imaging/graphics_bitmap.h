// The drawing back end for a Bitmap: draws straight into its planes, on the
// YUV formats at the chroma resolution (2 x 2 blocks on PIX_FMT_YUV420P, pixel
// pairs on PIX_FMT_YUV422) so that luma and chroma of a shape stay aligned.
//
// Pen and brush colours are first brought into the bitmap's colour model
// (A, Y, U, V or A, R, G, B), c0 being the alpha A.
//   GetPixel   std::range_error "Coordinates outside destination area",
//              std::domain_error "Operation not implemented for this pixelformat"
//   SetPixel   OutOfBounds outside, FormatMismatch on PIX_FMT_BGR24, Ok without
//              writing on PIX_FMT_RGB24 or with alpha 0; blends below alpha 255
//   lines      axis-parallel lines are spans: OutOfArea when their row (column)
//              lies outside; spans include both ends and their pen band is
//              clipped to the bitmap. Other lines are Bresenham walks clipped to
//              the bitmap; PIX_FMT_RGB24 draws none of them (Ok)
//   fills      NotSupported for a brush whose kind is not 0
// Nothing is ever written outside the bitmap's planes. PIX_FMT_BGR24 is
// FormatMismatch for every operation.
#pragma once

#include "brantel/imaging/bitmap.h"
#include "brantel/imaging/graphics.h"

namespace brantel::imaging {

class GraphicsBitmap final : public GraphicsImpl {
 public:
  // The bitmap is not owned and must outlive this object.
  explicit GraphicsBitmap(Bitmap& bitmap) : bitmap_(&bitmap) {}

  Color GetPixel(int x, int y) override;
  Status SetPixel(const Pen& pen, int x, int y) override;
  Status DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) override;
  // The vector form is not offered: NotSupported, nothing drawn.
  Status DrawLines(const Pen& pen, const std::vector<PointT<int>>& points) override;
  // Lines from point i to i + 1; fewer than two points draw nothing (Ok).
  // Returns the last failure of the lines, or Ok.
  Status DrawLines(const Pen& pen, const PointT<int>* points, unsigned count) override;
  // points: the four control points; count: the number of steps.
  Status DrawBezier(const Pen& pen, const PointT<int>* points, unsigned count) override;
  Status DrawRectangle(const Pen& pen, int x, int y, int width, int height) override;
  // One-pixel outline drawn with SetPixel (the pen width is not used).
  Status DrawEllipse(const Pen& pen, int x, int y, int width, int height) override;
  Status FillRectangle(const Brush& brush, int x, int y, int width, int height) override;
  Status FillEllipse(const Brush& brush, int x, int y, int width, int height) override;

 private:
  Bitmap* bitmap_;
};

}  // namespace brantel::imaging
