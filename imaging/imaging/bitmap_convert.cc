// Bitmap::ConvertFormat: conversions between the YUV layouts and to RGB with
// the pixel conversion kernels, each at the bitmaps' own plane strides.
#include <cstdint>
#include <memory>
#include <vector>

#include "brantel/imaging/bitmap.h"
#include "imaging/plane_extent.h"
#include "vidora/convert.h"

namespace brantel::imaging {

namespace {

// Accepts only formats whose enum values lie between PIX_FMT_YUV420P and PIX_FMT_RGBA32 inclusive.
bool IsFormat(PixelFormat f) { return f >= PIX_FMT_YUV420P && f <= PIX_FMT_RGBA32; }

// YUVPlanar420ToRGB reads planes whose strides are the row lengths; a bitmap
// with wider strides goes through a packed copy.
void Yuv420ToRgba(const Bitmap& src, Bitmap& dst) {
  const ContiguousPlanes planes(src);
  // The destination stride is halved because the kernel takes it in 16-bit units of the output
  // pointer.
  YUVPlanar420ToRGB(planes[0], planes[1], planes[2], static_cast<unsigned>(src.GetWidth()),
                    static_cast<unsigned>(src.GetHeight()), reinterpret_cast<std::uint16_t*>(dst.GetData(0)),
                    static_cast<unsigned>(dst.GetStride(0)) / 2);
}

}  // namespace

// With a null result a new bitmap of this size in the target format is allocated and returned
// through result, for the caller to own; an existing result must already have the target format
// and be at least as large, unless the formats match.
Status Bitmap::ConvertFormat(PixelFormat target, Bitmap*& result) const {
  if (!IsFormat(target) || !IsFormat(format_)) return NotSupported;
  if (!result) {
    result = new Bitmap(target, width_, height_, 0);
  } else if (result == this) {
    // Converting in place is refused; asking for the bitmap's own format is a no-op.
    return target == format_ ? Ok : InvalidParameter;
  } else if (target != format_ &&
             (result->format_ != target || result->width_ < width_ || result->height_ < height_)) {
    return InvalidParameter;
  }
  if (target == format_) {
    *result = *this;
    return Ok;
  }

  const unsigned w = static_cast<unsigned>(width_), h = static_cast<unsigned>(height_);
  const Plane* s = planes_.data();
  std::uint8_t* d0 = result->GetData(0);
  const unsigned dstStride = static_cast<unsigned>(result->GetStride(0));
  if (format_ == PIX_FMT_YUV420P && target == PIX_FMT_YUV422) {
    ConvertYUV420PToYUV422(s[0].data, s[1].data, s[2].data, s[0].stride, w, h, d0, dstStride);
  } else if (format_ == PIX_FMT_YUV420P && target == PIX_FMT_RGBA32) {
    Yuv420ToRgba(*this, *result);
  } else if (format_ == PIX_FMT_YUV422 && target == PIX_FMT_YUV420P) {
    ConvertYUV422ToYUV420P(s[0].data, s[0].stride, w, h, d0, result->GetData(1), result->GetData(2), dstStride);
  } else if (format_ == PIX_FMT_YUV422 && target == PIX_FMT_RGB24) {
    // Strides go in the units these kernels take: the 4:2:2 source stride halved, and the RGBA32
    // destination stride quartered.
    ConvertYUV2RGB24Fast(d0, dstStride, s[0].data, static_cast<unsigned>(s[0].stride) / 2, w, h);
  } else if (format_ == PIX_FMT_YUV422 && target == PIX_FMT_RGBA32) {
    ConvertYUV2RGBFast(d0, dstStride / 4, s[0].data, static_cast<unsigned>(s[0].stride) / 2, w, h);
  } else {
    // Any other pair, e.g. yuv420p to RGB24, ends here; a result allocated above is still handed
    // back through result.
    return NotSupported;
  }
  return Ok;
}

}  // namespace brantel::imaging
