// Filter objects: the picture filters run on a bitmap's planes. The flat
// filters take no stride, so a bitmap whose rows are padded is filtered
// through a packed copy of its planes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "brantel/imaging/filter.h"
#include "imaging/plane_extent.h"
#include "vidora/filters.h"

namespace brantel::imaging {

namespace {

// Every format but yuv422 and yuv420p ends here with std::domain_error, before any plane is
// touched.
[[noreturn]] void Unsupported() { throw std::domain_error("Unsupported pixel format"); }

// Requires at least one plane as well, so every filter below can use plane 0 without a further
// check.
void RequireYuv(const Bitmap& bitmap) {
  const PixelFormat f = bitmap.GetPixelFormat();
  if ((f != PIX_FMT_YUV422 && f != PIX_FMT_YUV420P) || bitmap.GetNumPlanes() == 0) Unsupported();
}

// Saturates a 64-bit edge into LONG's 32-bit range instead of letting it wrap: X = INT32_MAX - 1
// with Width = 10 gives INT32_MAX.
LONG Edge(std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// {left X, top Y, right X + Width, bottom Y + Height}.
RECT ToRect(const RectT<int>& r) {
  return {r.X, r.Y, Edge(std::int64_t{r.X} + r.Width), Edge(std::int64_t{r.Y} + r.Height)};
}

// Runs fn(planes, width, height) on contiguous planes and writes them back.
template <typename Fn>
void OnContiguous(Bitmap& bitmap, Fn fn) {
  // The lambda must run between building the view and WriteBack, since edits to a packed copy
  // reach the bitmap only through WriteBack.
  const ContiguousPlanes planes(bitmap);
  fn(planes, bitmap.GetWidth(), bitmap.GetHeight());
  planes.WriteBack(bitmap);
}

// Sets `count` chroma samples from column `x` of rows `y` .. `y + rows - 1` of
// U and V to 128, clipped to the chroma planes.
void NeutralChroma(Bitmap& bitmap, std::int64_t x, std::int64_t y, std::int64_t count, std::int64_t rows) {
  const PlaneExtent e = ExtentOf(bitmap, 1);
  // Clips to the chroma extent: x = -2 with count = 5 gives columns 0..2.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), x1 = std::min<std::int64_t>(x + count, e.rowBytes);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0), y1 = std::min<std::int64_t>(y + rows, e.rows);
  // An empty or negative range, or one wholly outside the plane, writes nothing.
  if (x0 >= x1 || y0 >= y1) return;
  // U and V share the extent taken from plane 1. Each row is written through the bitmap's own
  // stride, so padded rows need no contiguous copy.
  for (unsigned p = 1; p <= 2; ++p)
    for (std::int64_t r = y0; r < y1; ++r)
      std::memset(bitmap.GetData(p) + r * bitmap.GetStride(p) + x0, 128, static_cast<std::size_t>(x1 - x0));
}

}  // namespace

// Out-of-range settings are clamped, not rejected: brightness 300 becomes 255, and contrast -150
// becomes -100.
BrightnessContrastFilter::BrightnessContrastFilter(int brightness, int contrast)
    : brightness_(std::clamp(brightness, -255, 255)), contrast_(std::clamp(contrast, -100, 100)) {}

Status BrightnessContrastFilter::operator()(Bitmap& bitmap) const {
  RequireYuv(bitmap);
  OnContiguous(bitmap, [this, &bitmap](const ContiguousPlanes& p, int w, int h) {
    // yuv422 has its one interleaved plane adjusted in two passes, brightness then contrast;
    // yuv420p passes all three planes to one combined kernel.
    if (bitmap.GetPixelFormat() == PIX_FMT_YUV422) {
      BrightnessFilter(p[0], w, h, brightness_);
      ContrastFilter(p[0], w, h, contrast_);
    } else {
      BrightnessContrastFilterPlanar(p[0], p[1], p[2], w, h, brightness_, contrast_);
    }
  });
  return Ok;
}

Status BrightnessContrastFilter::operator()(Bitmap& bitmap, const RectT<int>& rect) const {
  RequireYuv(bitmap);
  // Built once outside the lambda, which captures it by reference and passes its address to the
  // rectangle kernels.
  const RECT selection = ToRect(rect);
  OnContiguous(bitmap, [this, &bitmap, &selection](const ContiguousPlanes& p, int w, int h) {
    if (bitmap.GetPixelFormat() == PIX_FMT_YUV422) {
      RectBrightnessFilter(p[0], w, h, brightness_, &selection);
      RectContrastFilter(p[0], w, h, contrast_, &selection);
    } else {
      RectBrightnessContrastFilterPlanar(p[0], p[1], p[2], w, h, brightness_, contrast_, &selection);
    }
  });
  return Ok;
}

SharpenFilter::SharpenFilter(int value) : value_(std::clamp(value, 0, 100)) {}

Status SharpenFilter::operator()(Bitmap& bitmap) const {
  RequireYuv(bitmap);
  OnContiguous(bitmap, [this, &bitmap](const ContiguousPlanes& p, int w, int h) {
    // On yuv422, plane 0 is both source and destination, so the sharpening happens in place.
    if (bitmap.GetPixelFormat() == PIX_FMT_YUV422) ::SharpenFilter(p[0], w, h, p[0], value_);
    else SharpenFilterPlanar(p[0], p[1], p[2], w, h, value_);
  });
  return Ok;
}

Status SharpenFilter::operator()(Bitmap& bitmap, const RectT<int>&) const {
  RequireYuv(bitmap);
  return Ok;
}

Status GrayscaleFilter::operator()(Bitmap& bitmap) const {
  RequireYuv(bitmap);
  if (bitmap.GetPixelFormat() == PIX_FMT_YUV422) {
    OnContiguous(bitmap, [](const ContiguousPlanes& p, int w, int h) { RemoveChromaFilter(p[0], w, h); });
  } else {
    // yuv420p needs no copy: U and V set to 128 over the whole chroma extent leave only luma.
    NeutralChroma(bitmap, 0, 0, bitmap.GetWidth() / 2, bitmap.GetHeight() / 2);
  }
  return Ok;
}

Status GrayscaleFilter::operator()(Bitmap& bitmap, const RectT<int>& rect) const {
  RequireYuv(bitmap);
  if (bitmap.GetPixelFormat() == PIX_FMT_YUV422) {
    const RECT selection = ToRect(rect);
    OnContiguous(bitmap, [&selection](const ContiguousPlanes& p, int w, int h) {
      RectRemoveChromaFilter(p[0], w, h, &selection);
    });
  } else {
    // Luma coordinates are halved with truncation into chroma samples: X = 4 with Width = 6 gives
    // chroma columns 2..4.
    NeutralChroma(bitmap, rect.X / 2, rect.Y / 2, rect.Width / 2, rect.Height / 2);
  }
  return Ok;
}

}  // namespace brantel::imaging
