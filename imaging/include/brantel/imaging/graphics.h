// Graphics: draws pixels, lines, polylines, Bezier curves, rectangles and
// ellipses, and fills rectangles and ellipses, through a drawing back end.
// Graphics(Bitmap&) draws straight into the bitmap's planes in its own pixel
// format (see graphics_bitmap.h); the bitmap must outlive the Graphics.
// One Graphics and its bitmap are used by one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "brantel/imaging/brush.h"
#include "brantel/imaging/color.h"
#include "brantel/imaging/geometry.h"
#include "brantel/imaging/imaging_base.h"
#include "brantel/imaging/pen.h"
#include "brantel/imaging/status.h"

namespace brantel::imaging {

class Bitmap;

// A drawing back end. Coordinates are pixels.
class GraphicsImpl : public ImagingBase {
 public:
  virtual Color GetPixel(int x, int y) = 0;
  virtual Status SetPixel(const Pen& pen, int x, int y) = 0;
  virtual Status DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) = 0;
  virtual Status DrawLines(const Pen& pen, const std::vector<PointT<int>>& points) = 0;
  virtual Status DrawLines(const Pen& pen, const PointT<int>* points, unsigned count) = 0;
  virtual Status DrawBezier(const Pen& pen, const PointT<int>* points, unsigned count) = 0;
  virtual Status DrawRectangle(const Pen& pen, int x, int y, int width, int height) = 0;
  virtual Status DrawEllipse(const Pen& pen, int x, int y, int width, int height) = 0;
  virtual Status FillRectangle(const Brush& brush, int x, int y, int width, int height) = 0;
  virtual Status FillEllipse(const Brush& brush, int x, int y, int width, int height) = 0;
  virtual ~GraphicsImpl() = default;
};

class Graphics : public ImagingBase {
 public:
  explicit Graphics(Bitmap& bitmap);
  // Graphics that share one back end (after assignment) keep it alive until
  // the last of them is destroyed.
  Graphics& operator=(const Graphics& other);
  Graphics(const Graphics& other) = default;
  ~Graphics();

  Color GetPixel(int x, int y) { return impl_->GetPixel(x, y); }
  Color GetPixel(const PointT<int>& p) { return impl_->GetPixel(p.X, p.Y); }
  Status SetPixel(const Pen& pen, int x, int y) { return impl_->SetPixel(pen, x, y); }
  Status SetPixel(const Pen& pen, const PointT<int>& p) { return impl_->SetPixel(pen, p.X, p.Y); }
  Status DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) { return impl_->DrawLine(pen, x1, y1, x2, y2); }
  Status DrawLine(const Pen& pen, const PointT<int>& p1, const PointT<int>& p2) {
    return impl_->DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y);
  }
  Status DrawLines(const Pen& pen, const PointT<int>* points, unsigned count) {
    return impl_->DrawLines(pen, points, count);
  }
  Status DrawLines(const Pen& pen, const std::vector<PointT<int>>& points) { return impl_->DrawLines(pen, points); }
  Status DrawBezier(const Pen& pen, const PointT<int>* points, unsigned count) {
    return impl_->DrawBezier(pen, points, count);
  }
  Status DrawRectangle(const Pen& pen, int x, int y, int width, int height) {
    return impl_->DrawRectangle(pen, x, y, width, height);
  }
  Status DrawRectangle(const Pen& pen, const RectT<int>& r) {
    return impl_->DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
  }
  Status DrawEllipse(const Pen& pen, int x, int y, int width, int height) {
    return impl_->DrawEllipse(pen, x, y, width, height);
  }
  Status DrawEllipse(const Pen& pen, const RectT<int>& r) {
    return impl_->DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
  }
  Status FillRectangle(const Brush& brush, int x, int y, int width, int height) {
    return impl_->FillRectangle(brush, x, y, width, height);
  }
  Status FillRectangle(const Brush& brush, const RectT<int>& r) {
    return impl_->FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
  }
  Status FillEllipse(const Brush& brush, int x, int y, int width, int height) {
    return impl_->FillEllipse(brush, x, y, width, height);
  }
  Status FillEllipse(const Brush& brush, const RectT<int>& r) {
    return impl_->FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
  }

 private:
  std::shared_ptr<GraphicsImpl> impl_;
};

}  // namespace brantel::imaging
