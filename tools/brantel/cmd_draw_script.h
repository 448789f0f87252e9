// The shape script of `brantel draw`: one command per line, numbers separated
// by blanks, '#' starts a comment.
//   color R G B [A]          pen and brush colour (RGB, alpha 255 unless given)
//   yuv Y U V [A]            the same in YUV
//   width W                  pen width in pixels (may be fractional)
//   align center|forward     pen band centred on the line, or toward larger coordinates
//   pixel X Y
//   line X1 Y1 X2 Y2
//   lines X1 Y1 X2 Y2 ...    polyline through two or more points
//   rect X Y W H             outline          fillrect X Y W H
//   ellipse X Y W H          outline          fillellipse X Y W H
//   bezier X0 Y0 X1 Y1 X2 Y2 X3 Y3 [STEPS]    (20 steps unless given)
#pragma once

#include <string>

#include "brantel/imaging/bitmap.h"

namespace brantel::tool {

struct DrawReport {
  int shapes = 0;     // drawing commands run
  int refused = 0;    // of which returned a failure status (printed as warnings)
};

// Runs the script file on the bitmap. Returns false with "FILE:LINE: message"
// in *error for an unreadable file or a malformed line (nothing after it runs).
bool RunDrawScript(const std::string& path, imaging::Bitmap& bitmap, DrawReport* report, std::string* error);

}  // namespace brantel::tool
