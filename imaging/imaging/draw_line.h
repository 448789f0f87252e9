// Lines of the drawing back end: axis-parallel spans thickened by the pen
// band, and Bresenham walks at the format's unit for the other lines.
#pragma once

#include <cstdint>

#include "brantel/imaging/status.h"
#include "imaging/draw_area.h"
#include "imaging/draw_ink.h"

namespace brantel::imaging::draw {

// Row y from x1 to x2 (both included, in either order), band rows y + start
// .. y + start + count - 1; all clipped to the bitmap. OutOfArea when y lies
// outside, FormatMismatch on formats without a span.
Status HorizontalSpan(Canvas& canvas, const Ink& ink, const Band& band, int y, int x1, int x2);
// Column x from y1 to y2, band columns around x; OutOfArea when x lies outside.
Status VerticalSpan(Canvas& canvas, const Ink& ink, const Band& band, int x, int y1, int y2);

// A line that is neither horizontal nor vertical. RGBA32: pixels, no blending.
// YUV420P: 2 x 2 blocks, replaced at alpha 255 and blended otherwise.
// YUV422: pixel pairs on two rows. RGB24: nothing (Ok). Other formats:
// FormatMismatch. Clipped to the bitmap; positions far outside are skipped
// without being walked.
Status GeneralLine(Canvas& canvas, const Ink& ink, const Band& band, int x1, int y1, int x2, int y2);

// The Bresenham walk along the major axis: major distance M, minor distance
// m <= M. The error starts at m - M; each step advances the major axis and,
// when the error is not negative, the minor axis while the error loses M;
// then the error gains m. After k steps the minor axis has advanced
// floor(k * m / M) times, which lets a walk start at any step.
struct BresenhamWalk {
  std::int64_t major, minor;
  std::int64_t error;
  std::int64_t minorSteps;  // minor advances made so far
  BresenhamWalk(std::int64_t majorDistance, std::int64_t minorDistance)
      : major(majorDistance), minor(minorDistance), error(minorDistance - majorDistance), minorSteps(0) {}
  // Puts the walk where it is after k steps from the start.
  void SkipTo(std::int64_t k);
  // One step; true when the minor axis advanced.
  bool Step() {
    bool advanced = false;
    if (error >= 0) {
      error -= major;
      ++minorSteps;
      advanced = true;
    }
    error += minor;
    return advanced;
  }
};

}  // namespace brantel::imaging::draw
