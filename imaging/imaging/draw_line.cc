// Spans and Bresenham lines written into bitmap planes.
#include "imaging/draw_line.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace brantel::imaging::draw {

namespace {

bool HasSpans(PixelFormat f) {
  return f == PIX_FMT_YUV420P || f == PIX_FMT_YUV422 || f == PIX_FMT_RGB24 || f == PIX_FMT_RGBA32;
}

// Rounds toward negative infinity, unlike /: -3 gives -2, -1 gives -1, 3 gives 1.
std::int64_t FloorDiv2(std::int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The unit grid of a general line and its band across the major axis.
struct LineUnits {
  std::int64_t x, y;           // start unit
  std::int64_t positions;      // units walked
  std::int64_t first, last;    // band offsets, inclusive
  std::int64_t limitX, limitY; // units per row and rows of units
};

}  // namespace

// minorSteps = floor(k * m / M) and error = m - M + k * m - M * minorSteps reproduce k calls of
// Step; e.g. M = 4, m = 1, k = 3 gives 0 and 0, as stepping from -3 through -2 and -1 does.
void BresenhamWalk::SkipTo(std::int64_t k) {
  // k and the distances reach 2^32: the products need more than 64 bits.
  const __int128 advance = static_cast<__int128>(k) * minor;
  minorSteps = major == 0 ? 0 : static_cast<std::int64_t>(advance / major);
  error = static_cast<std::int64_t>(minor - major + advance - static_cast<__int128>(major) * minorSteps);
}

// The row is checked against the bitmap before the format; the x range and band rows are clipped
// later by FillArea.
Status HorizontalSpan(Canvas& canvas, const Ink& ink, const Band& band, int y, int x1, int x2) {
  if (y < 0 || y >= canvas.height()) return OutOfArea;
  if (!HasSpans(canvas.format())) return FormatMismatch;
  if (x1 > x2) std::swap(x1, x2);
  const std::int64_t top = std::int64_t{y} + band.start;
  // e.g. y = 10 with start -2 and count 5 covers rows 8..12; count 0 gives an empty range and
  // FillArea writes nothing.
  canvas.FillArea(ink, x1, x2, top, top + band.count - 1);
  return Ok;
}

Status VerticalSpan(Canvas& canvas, const Ink& ink, const Band& band, int x, int y1, int y2) {
  if (x < 0 || x >= canvas.width()) return OutOfArea;
  if (!HasSpans(canvas.format())) return FormatMismatch;
  if (y1 > y2) std::swap(y1, y2);
  const std::int64_t left = std::int64_t{x} + band.start;
  canvas.FillArea(ink, left, left + band.count - 1, y1, y2);
  return Ok;
}

Status GeneralLine(Canvas& canvas, const Ink& ink, const Band& band, int x1, int y1, int x2, int y2) {
  const PixelFormat format = canvas.format();
  // RGB24 returns Ok without drawing, ahead of the format check.
  if (format == PIX_FMT_RGB24) return Ok;
  if (format != PIX_FMT_RGBA32 && format != PIX_FMT_YUV420P && format != PIX_FMT_YUV422) return FormatMismatch;
  if (band.count <= 0) return Ok;

  const std::int64_t dx = std::int64_t{x2} - x1, dy = std::int64_t{y2} - y1;
  // Ties count as x-major, so a 45-degree line walks along x.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const std::int64_t stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;

  LineUnits u;
  if (format == PIX_FMT_RGBA32) {
    // Pixel units: major + 1 positions, so both endpoints are drawn.
    u = {x1, y1, major + 1, band.start, band.start + band.count - 1, canvas.width(), canvas.height()};
  } else {
    // Chroma-resolution units: 2 x 2 blocks, or pixel pairs on two rows.
    const std::int64_t evenStart = format == PIX_FMT_YUV420P ? FloorDiv2(band.start) * 2 : band.start;
    // Unit coordinates are floor halves and the walk takes major / 2 + 1 steps; e.g. on yuv420p a
    // band start -2 with count 5 gives evenStart -2, first -1 and last floor(4 / 2) - 1 = 1, i.e.
    // units -1..1 for pixel offsets -2..2.
    u = {FloorDiv2(x1), FloorDiv2(y1), major / 2 + 1, FloorDiv2(band.start),
         FloorDiv2(band.count + evenStart + 1) - 1, (canvas.width() + 1) / 2, (canvas.height() + 1) / 2};
  }

  // Only the steps whose major coordinate lies on the bitmap are walked.
  const std::int64_t start = xMajor ? u.x : u.y, dir = xMajor ? stepX : stepY;
  const std::int64_t limit = xMajor ? u.limitX : u.limitY;
  // Solves 0 <= start + k * dir <= limit - 1 for k: e.g. start -5, dir 1, limit 10 gives k in
  // 5..14, then capped at positions - 1.
  std::int64_t kFirst = dir > 0 ? -start : start - (limit - 1);
  std::int64_t kLast = dir > 0 ? (limit - 1) - start : start;
  kFirst = std::max<std::int64_t>(kFirst, 0);
  kLast = std::min<std::int64_t>(kLast, u.positions - 1);
  if (kFirst > kLast) return Ok;

  const std::int64_t acrossLimit = xMajor ? u.limitY : u.limitX;
  BresenhamWalk walk(major, minor);
  // Starting at kFirst means a line coming from far outside is never walked through the steps it
  // spends off the bitmap.
  walk.SkipTo(kFirst);
  for (std::int64_t k = kFirst; k <= kLast; ++k) {
    const std::int64_t along = start + k * dir;
    const std::int64_t across = (xMajor ? u.y : u.x) + walk.minorSteps * (xMajor ? stepY : stepX);
    // Band offsets are cut so that across + o stays within 0..acrossLimit - 1.
    const std::int64_t oFirst = std::max(u.first, -across), oLast = std::min(u.last, acrossLimit - 1 - across);
    for (std::int64_t o = oFirst; o <= oLast; ++o) {
      const std::int64_t px = xMajor ? along : across + o;
      const std::int64_t py = xMajor ? across + o : along;
      switch (format) {
        case PIX_FMT_RGBA32: canvas.PixelRgb(ink, px, py); break;
        case PIX_FMT_YUV420P: canvas.Block420(ink, px, py); break;
        default:
          // Unit row py covers pixel rows 2py and 2py + 1; Pair422 drops the second when the
          // height is odd.
          canvas.Pair422(ink, px, 2 * py);
          canvas.Pair422(ink, px, 2 * py + 1);
          break;
      }
    }
    // Advanced after drawing, so step k is drawn with the minor position reached after k steps.
    walk.Step();
  }
  return Ok;
}

}  // namespace brantel::imaging::draw
