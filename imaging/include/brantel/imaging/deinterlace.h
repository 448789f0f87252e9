// Full frames from interlaced fields held in bitmaps (PIX_FMT_YUV422 or
// PIX_FMT_YUV420P). When result is null a frame bitmap (format, width,
// 2 * height) is created there and belongs to the caller; a given result
// must have exactly that format and size. Mismatched fields or result:
// InvalidParameter with nothing written; other formats: NotSupported (a
// result created by the call stays in result).
#pragma once

#include "brantel/imaging/bitmap.h"
#include "brantel/imaging/status.h"

namespace brantel::imaging {

// Weave: frame rows 2i from a, 2i + 1 from b (planar chroma from a).
Status Deinterlace(const Bitmap& a, const Bitmap& b, Bitmap*& result);

// Motion-adaptive frame: f1 kept as the odd rows, f2 fills the even rows where
// f2/f4 and f1/f3 agree, else the lines of f1 are interpolated.
Status DeinterlaceBOB(const Bitmap& f1, const Bitmap& f2, const Bitmap& f3, const Bitmap& f4, Bitmap*& result);

}  // namespace brantel::imaging
