// Lines, polylines and Bezier curves of the bitmap back end.
#include <algorithm>
#include <climits>
#include <cmath>

#include "brantel/imaging/graphics_bitmap.h"
#include "imaging/draw_area.h"
#include "imaging/draw_line.h"

namespace brantel::imaging {

namespace {

int ToCoordinate(double v) { return static_cast<int>(std::clamp(std::trunc(v), double{INT_MIN}, double{INT_MAX})); }

}  // namespace

Status GraphicsBitmap::DrawLine(const Pen& pen, int x1, int y1, int x2, int y2) {
  draw::Canvas canvas(*bitmap_);
  const draw::Ink ink = draw::PrepareInk(pen.GetColor(), canvas.format());
  const draw::Band band = draw::PenBand(pen);
  // Equal endpoints take the horizontal span. Otherwise equal rows or columns take the straight
  // spans, and only a slanted line takes the general path.
  if (y1 == y2) return draw::HorizontalSpan(canvas, ink, band, y1, x1, x2);
  if (x1 == x2) return draw::VerticalSpan(canvas, ink, band, x1, y1, y2);
  return draw::GeneralLine(canvas, ink, band, x1, y1, x2, y2);
}

Status GraphicsBitmap::DrawLines(const Pen&, const std::vector<PointT<int>>&) { return NotSupported; }

Status GraphicsBitmap::DrawLines(const Pen& pen, const PointT<int>* points, unsigned count) {
  // Fewer than two points draw nothing and return Ok, even when points is null.
  if (count < 2) return Ok;
  if (!points) return InvalidParameter;
  // The colour is brought into the bitmap's model once for all the lines.
  const PixelFormat format = bitmap_->GetPixelFormat();
  const draw::Ink ink = draw::PrepareInk(pen.GetColor(), format);
  Pen prepared(pen);
  prepared.SetColor(Color(draw::InkSpace(format), ink.a, ink.c1, ink.c2, ink.c3));
  Status last = Ok;
  // n points give n - 1 segments. A failing segment does not stop the rest, and the last failure
  // is what gets returned.
  for (unsigned i = 0; i + 1 < count; ++i) {
    const Status s = DrawLine(prepared, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y);
    if (s != Ok) last = s;
  }
  return last;
}

Status GraphicsBitmap::DrawBezier(const Pen& pen, const PointT<int>* points, unsigned count) {
  if (!points) return InvalidParameter;
  const PointT<int>& p0 = points[0];
  const PointT<int>& p3 = points[3];
  // Fills the cubic's coefficients, x(t) = a t^3 + b t^2 + c t + p0, for the axis the member
  // pointer picks: X values 0, 3, 6, 9 give c = 9, b = 0, a = 0, the straight x = 9t.
  auto coefficients = [&](int PointT<int>::*axis, double& a, double& b, double& c) {
    c = 3.0 * (double(points[1].*axis) - points[0].*axis);
    b = 3.0 * (double(points[2].*axis) - points[1].*axis) - c;
    a = double(points[3].*axis) - points[0].*axis - c - b;
  };
  double ax, bx, cx, ay, by, cy;
  coefficients(&PointT<int>::X, ax, bx, cx);
  coefficients(&PointT<int>::Y, ay, by, cy);
  PointT<int> previous = p0;
  // Reads four points, and count is the number of samples. With count 4 the samples are t = 0,
  // 0.25, 0.5 and 0.75, the first a zero-length line at p0, and the closing line reaches p3;
  // segment statuses are not returned.
  for (unsigned i = 0; i < count; ++i) {
    const double t = double(i) / count;
    const double t2 = t * t, t3 = t2 * t;
    const PointT<int> next(ToCoordinate(ax * t3 + bx * t2 + cx * t + p0.X),
                           ToCoordinate(ay * t3 + by * t2 + cy * t + p0.Y));
    DrawLine(pen, previous.X, previous.Y, next.X, next.Y);
    previous = next;
  }
  DrawLine(pen, previous.X, previous.Y, p3.X, p3.Y);
  return Ok;
}

}  // namespace brantel::imaging
