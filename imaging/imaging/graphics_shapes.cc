// Rectangles and ellipses of the bitmap back end, outlined and filled.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "brantel/imaging/graphics_bitmap.h"
#include "imaging/draw_area.h"
#include "imaging/draw_line.h"

namespace brantel::imaging {

namespace {

int ClampInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// Half-axes beyond this are not drawn: no bitmap comes near, and the walk's
// terms stay well inside 64 bits.
constexpr std::int64_t kMaxHalfAxis = std::int64_t{1} << 18;

// The midpoint walk of an ellipse from its top and bottom points toward its
// middle row. After each Step(), the points (xl, cy +- e) and (xr, cy +- e)
// lie on the outline.
struct EllipseWalk {
  std::int64_t cx, cy, b, A2, B2, o, m, t, u, g, v, xr, xl, e;

  EllipseWalk(int x, int y, int width, int height) {
    const std::int64_t a = width / 2;
    b = height / 2;
    cx = std::int64_t{x} + a;
    cy = std::int64_t{y} + b;
    A2 = a * a;
    B2 = b * b;
    o = 2 * B2 - A2 * (2 * b - 1);
    m = B2 - 2 * A2 * (2 * b - 1);
    t = 2 * B2;
    u = 3 * B2;
    g = 6 * B2;
    v = 4 * B2;
    xr = xl = cx;
    e = b;
  }
  static bool Drawable(int width, int height) {
    return std::llabs(width / 2) <= kMaxHalfAxis && std::llabs(height / 2) <= kMaxHalfAxis;
  }
  void Step() {
    const bool s1 = o < 0, s2 = m < 0;
    if (s1 || s2) {
      ++xr;
      --xl;
    }
    const std::int64_t n = s1 ? e : e - 1;
    if (s1) {
      m += v;
      o += g;
    } else {
      m += (s2 ? 2 * t : 0) - 2 * A2 * (2 * e - 3);
      o += (s2 ? 2 * u : 0) - 4 * A2 * (e - 1);
    }
    if (s1 || s2) {
      g += 4 * B2;
      t += 2 * B2;
      u += 2 * B2;
      v += 4 * B2;
    }
    e = n;
  }
};

// A pen of width 1 in the brush's colour, or null for a brush that is not solid.
bool SolidPen(const Brush& brush, Pen& pen) {
  if (brush.BrushKind() != 0) return false;
  pen = Pen(static_cast<const SolidBrush&>(brush).GetColor(), 1.0f);
  return true;
}

}  // namespace

Status GraphicsBitmap::DrawRectangle(const Pen& pen, int x, int y, int width, int height) {
  draw::Canvas canvas(*bitmap_);
  const draw::Ink ink = draw::PrepareInk(pen.GetColor(), canvas.format());
  const draw::Band band = draw::PenBand(pen);
  const int r = ClampInt(std::int64_t{x} + width - 1), b = ClampInt(std::int64_t{y} + height - 1);
  draw::VerticalSpan(canvas, ink, band, x, y, b);
  draw::VerticalSpan(canvas, ink, band, r, y, b);
  draw::HorizontalSpan(canvas, ink, band, y, x, r);
  draw::HorizontalSpan(canvas, ink, band, b, x, r);
  return Ok;
}

Status GraphicsBitmap::DrawEllipse(const Pen& pen, int x, int y, int width, int height) {
  if (!EllipseWalk::Drawable(width, height)) return Ok;
  EllipseWalk w(x, y, width, height);
  auto plot = [&](std::int64_t px, std::int64_t py) { SetPixel(pen, ClampInt(px), ClampInt(py)); };
  plot(w.cx, w.cy + w.b);
  plot(w.cx, w.cy + w.b);
  plot(w.cx, w.cy - w.b);
  plot(w.cx, w.cy - w.b);
  do {
    w.Step();
    plot(w.xr, w.cy + w.e);
    plot(w.xl, w.cy + w.e);
    plot(w.xl, w.cy - w.e);
    plot(w.xr, w.cy - w.e);
  } while (w.e > 0);
  return Ok;
}

Status GraphicsBitmap::FillRectangle(const Brush& brush, int x, int y, int width, int height) {
  Pen pen(Color(), 1.0f);
  if (!SolidPen(brush, pen)) return NotSupported;
  draw::Canvas canvas(*bitmap_);
  const draw::Ink ink = draw::PrepareInk(pen.GetColor(), canvas.format());
  const draw::Band band = draw::PenBand(pen);
  const int right = ClampInt(std::int64_t{x} + width - 1);
  // Rows outside the bitmap would only report OutOfArea: they are skipped.
  const std::int64_t first = std::max<std::int64_t>(y, 0);
  const std::int64_t last = std::min<std::int64_t>(std::int64_t{y} + height, canvas.height()) - 1;
  for (std::int64_t row = first; row <= last; ++row)
    draw::HorizontalSpan(canvas, ink, band, static_cast<int>(row), x, right);
  return Ok;
}

Status GraphicsBitmap::FillEllipse(const Brush& brush, int x, int y, int width, int height) {
  Pen pen(Color(), 1.0f);
  if (!SolidPen(brush, pen)) return NotSupported;
  if (!EllipseWalk::Drawable(width, height)) return Ok;
  draw::Canvas canvas(*bitmap_);
  const draw::Ink ink = draw::PrepareInk(pen.GetColor(), canvas.format());
  const draw::Band band = draw::PenBand(pen);
  EllipseWalk w(x, y, width, height);
  auto span = [&](std::int64_t row, std::int64_t left, std::int64_t right) {
    draw::HorizontalSpan(canvas, ink, band, ClampInt(row), ClampInt(left), ClampInt(right));
  };
  span(w.cy + w.b, w.cx, w.cx);
  span(w.cy - w.b, w.cx, w.cx);
  do {
    w.Step();
    span(w.cy + w.e, w.xl, w.xr);
    span(w.cy - w.e, w.xl, w.xr);
  } while (w.e >= 1);
  return Ok;
}

}  // namespace brantel::imaging
