// Deinterlacing of fields held in bitmaps: the weave and the motion-adaptive
// frame on packed 4:2:2 and planar 4:2:0 fields. The field kernels expect
// contiguous rows, so padded bitmaps go through packed copies.
#include "brantel/imaging/deinterlace.h"

#include <initializer_list>

#include "common/vidora_trace.h"
#include "imaging/plane_extent.h"
#include "vidora/deinterlace.h"

namespace brantel::imaging {

namespace {

constexpr const char* kUnit = ".\\imaging\\deinterlace.cpp";

bool SameShape(const Bitmap& a, const Bitmap& b) {
  return a.GetPixelFormat() == b.GetPixelFormat() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// Checks the fields and provides the frame bitmap: InvalidParameter for
// mismatches, NotSupported for a field without a format (no frame is made).
Status PrepareFrame(std::initializer_list<const Bitmap*> fields, Bitmap*& result) {
  // The list must not be empty; the callers pass two or four fields.
  const Bitmap& first = **fields.begin();
  for (const Bitmap* f : fields)
    if (!SameShape(first, *f)) return InvalidParameter;
  const PixelFormat format = first.GetPixelFormat();
  // Checked before any allocation, so a field without planes leaves result as it was.
  if (format == PIX_FMT_NONE || first.GetNumPlanes() == 0) return NotSupported;
  // The frame interleaves the fields' rows, so e.g. 720 x 288 fields give a 720 x 576 frame.
  const int frameHeight = 2 * first.GetHeight();
  if (!result) {
    result = new Bitmap(format, first.GetWidth(), frameHeight, 0);
  } else if (result->GetPixelFormat() != format || result->GetWidth() != first.GetWidth() ||
             result->GetHeight() != frameHeight) {
    return InvalidParameter;
  }
  // A field that is the result bitmap itself is rejected, because the kernels would read a field
  // while writing the frame.
  for (const Bitmap* f : fields)
    if (f == result) return InvalidParameter;
  return Ok;
}

// Logs the status and passes it through, so callers can write return Fail(x).
Status Fail(Status status) {
  VIDORA_ERROR_CODE(kUnit, status);
  return status;
}

}  // namespace

Status Deinterlace(const Bitmap& a, const Bitmap& b, Bitmap*& result) {
  VIDORA_TRACE_FUNCTION(kUnit, "brantel::imaging::Deinterlace");
  VIDORA_STAT(kUnit, "a", &a);
  VIDORA_STAT(kUnit, "b", &b);
  VIDORA_STAT(kUnit, "result", result);
  const Status prepared = PrepareFrame({&a, &b}, result);
  if (prepared != Ok) return Fail(prepared);
  const PixelFormat format = a.GetPixelFormat();
  // RGB fields pass PrepareFrame and are refused only here, after a new frame may already be in
  // result.
  if (format != PIX_FMT_YUV422 && format != PIX_FMT_YUV420P) return Fail(NotSupported);

  // The kernels work on packed copies; the frame copy collects the output and must be written
  // back.
  const ContiguousPlanes pa(a), pb(b), frame(*result);
  const int w = a.GetWidth(), h = a.GetHeight();
  // yuv422 has one packed plane; yuv420p passes the three planes of each bitmap.
  if (format == PIX_FMT_YUV422) WeaveFrame(frame[0], pa[0], pb[0], w, h);
  else WeaveFramePlanarFast(frame[0], frame[1], frame[2], pa[0], pa[1], pa[2], pb[0], pb[1], pb[2], w, h);
  // Without this the woven rows of a padded result would stay in the temporary copy.
  frame.WriteBack(*result);
  return Ok;
}

Status DeinterlaceBOB(const Bitmap& f1, const Bitmap& f2, const Bitmap& f3, const Bitmap& f4, Bitmap*& result) {
  VIDORA_TRACE_FUNCTION(kUnit, "brantel::imaging::DeinterlaceBOB");
  VIDORA_STAT(kUnit, "f1", &f1);
  VIDORA_STAT(kUnit, "f2", &f2);
  VIDORA_STAT(kUnit, "f3", &f3);
  VIDORA_STAT(kUnit, "f4", &f4);
  VIDORA_STAT(kUnit, "result", result);
  const Status prepared = PrepareFrame({&f1, &f2, &f3, &f4}, result);
  if (prepared != Ok) return Fail(prepared);
  const PixelFormat format = f1.GetPixelFormat();
  if (format != PIX_FMT_YUV422 && format != PIX_FMT_YUV420P) return Fail(NotSupported);

  const ContiguousPlanes p1(f1), p2(f2), p3(f3), p4(f4), frame(*result);
  const int w = f1.GetWidth(), h = f1.GetHeight();
  if (format == PIX_FMT_YUV422) {
    // The same fixed false flag is passed on both paths.
    DeinterlaceFrame(frame[0], p1[0], p2[0], p3[0], p4[0], false, w, h);
  } else {
    DeinterlaceFramePlanar(frame[0], frame[1], frame[2], p1[0], p1[1], p1[2], p2[0], p2[1], p2[2], p3[0], p3[1],
                           p3[2], p4[0], p4[1], p4[2], false, w, h);
  }
  frame.WriteBack(*result);
  return Ok;
}

}  // namespace brantel::imaging
