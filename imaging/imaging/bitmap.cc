// Bitmap construction, plane ownership, copies and accessors.
#include "brantel/imaging/bitmap.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "brantel/imaging/filter.h"
#include "vidora/convert.h"

namespace brantel::imaging {

namespace {

// Returns 0 for any format without an entry, which CheckCreation turns into an exception and
// AllocatePlanes treats as "allocate nothing"; yuv420p counts 12 bits because each pixel has one
// luma byte plus a quarter share of one U and one V byte.
std::uint16_t BitsPerPixelOf(PixelFormat format) {
  switch (format) {
    case PIX_FMT_YUV420P: return 12;
    case PIX_FMT_YUV422: return 16;
    case PIX_FMT_RGB24:
    case PIX_FMT_BGR24: return 24;
    case PIX_FMT_RGBA32: return 32;
    default: return 0;
  }
}

// Runs in the constructor bodies after the members are set, so a rejected format or size throws
// before any plane exists; a width or height of zero is accepted.
void CheckCreation(PixelFormat format, int width, int height) {
  if (format == PIX_FMT_NONE)
    throw std::domain_error("Illegal creation of Bitmap object with PIX_FMT_NONE pixelformat");
  if (BitsPerPixelOf(format) == 0) throw std::domain_error("Illegal creation of Bitmap object with unknown pixelformat");
  if (width < 0 || height < 0) throw std::domain_error("Illegal creation of Bitmap object with a negative size");
}

// Plane 0 stride: the row length in bytes, or minStride when that is larger.
int MainStride(PixelFormat format, int width, int minStride) {
  // On yuv420p plane 0 is the luma plane at one byte per pixel; other formats use bits per pixel /
  // 8, e.g. RGB24 at width 100 gives 300 bytes, and the 64-bit product cannot overflow before the
  // range check.
  const std::int64_t row =
      format == PIX_FMT_YUV420P ? std::int64_t{width} : std::int64_t{width} * (BitsPerPixelOf(format) / 8);
  const std::int64_t stride = std::max<std::int64_t>(row, minStride);
  if (stride > INT_MAX) throw std::domain_error("Illegal creation of Bitmap object with a size out of range");
  return static_cast<int>(stride);
}

}  // namespace

Bitmap::Bitmap() = default;

Bitmap::Bitmap(PixelFormat format, int width, int height, int minStride)
    : format_(format), width_(width), height_(height), ownsData_(1), bitsPerPixel_(BitsPerPixelOf(format)) {
  CheckCreation(format, width, height);
  AllocatePlanes(minStride);
}

// Wraps caller memory: ownsData_ is 0, so ReleasePlanes never deletes these pointers; for yuv420p
// planes must hold three pointers, and the chroma strides are half the main stride, e.g. 641
// becomes 320.
Bitmap::Bitmap(PixelFormat format, int width, int height, int stride, std::uint8_t* const* planes)
    : format_(format), width_(width), height_(height), ownsData_(0), bitsPerPixel_(BitsPerPixelOf(format)) {
  CheckCreation(format, width, height);
  if (!planes) throw std::domain_error("Illegal creation of Bitmap object without planes");
  const int s = MainStride(format, width, stride);
  planes_.push_back({planes[0], s});
  if (format == PIX_FMT_YUV420P) {
    planes_.push_back({planes[1], s >> 1});
    planes_.push_back({planes[2], s >> 1});
  }
}

// ownsData_ is left to AllocatePlanes, which sets it to 1; the source's plane 0 stride is passed
// as the minimum, so the copy keeps the same row padding before Copy fills it.
Bitmap::Bitmap(const Bitmap& other)
    : format_(other.format_), width_(other.width_), height_(other.height_), bitsPerPixel_(other.bitsPerPixel_) {
  AllocatePlanes(other.planes_.empty() ? 0 : other.planes_[0].stride);
  Copy(other);
}

// The self check matters because ReleasePlanes would free the source's own planes before they are
// copied.
Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  // Uses the old ownsData_, so borrowed planes of a wrapping bitmap are dropped without being
  // deleted; the bitmap owns its planes from here on.
  ReleasePlanes();
  format_ = other.format_;
  width_ = other.width_;
  height_ = other.height_;
  bitsPerPixel_ = other.bitsPerPixel_;
  ownsData_ = 1;
  AllocatePlanes(other.planes_.empty() ? 0 : other.planes_[0].stride);
  Copy(other);
  return *this;
}

Bitmap::~Bitmap() { ReleasePlanes(); }

// Owned planes come from the library heap. A plane that cannot be allocated
// throws std::bad_alloc rather than leaving a null plane behind.
void Bitmap::AllocatePlanes(int minStride) {
  // Set before the first allocation so that a failing allocation's ReleasePlanes also deletes the
  // planes already pushed.
  ownsData_ = 1;
  // No planes at all for an unknown format; GetStride and GetData then throw out_of_range for
  // every index.
  if (bitsPerPixel_ == 0) return;
  const int s = MainStride(format_, width_, minStride);
  auto allocate = [this](int stride, std::size_t bytes) {
    // A zero-byte plane (width or height 0) still gets one byte, so every plane pointer is
    // non-null and paired with delete[].
    auto* data = new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes];
    if (!data) {
      ReleasePlanes();
      throw std::bad_alloc();
    }
    planes_.push_back({data, stride});
  };
  // Plane 0 holds stride x height bytes, e.g. RGB24 100 x 50 with stride 300 gives 15000.
  allocate(s, static_cast<std::size_t>(s) * static_cast<std::size_t>(height_));
  if (format_ == PIX_FMT_YUV420P) {
    // Chroma planes take half the luma stride and half the rows, e.g. 640 x 480 with stride 640: c
    // = 320, 480 * 320 / 2 = 76800 bytes each.
    const int c = s >> 1;
    const std::size_t chromaBytes = static_cast<std::size_t>(height_) * static_cast<std::size_t>(c) / 2;
    allocate(c, chromaBytes);
    allocate(c, chromaBytes);
  }
}

// Only owned planes are deleted, but the list is cleared in both cases so no stale pointer stays
// reachable.
void Bitmap::ReleasePlanes() {
  if (ownsData_)
    for (const Plane& p : planes_) delete[] p.data;
  planes_.clear();
}

// Valid indices are 0 for the packed formats and 0..2 for yuv420p.
int Bitmap::GetStride(unsigned plane) const {
  if (plane >= planes_.size()) throw std::out_of_range("Bitmap plane index out of range");
  return planes_[plane].stride;
}

std::uint8_t* Bitmap::GetData(unsigned plane) {
  if (plane >= planes_.size()) throw std::out_of_range("Bitmap plane index out of range");
  return planes_[plane].data;
}

const std::uint8_t* Bitmap::GetData(unsigned plane) const {
  if (plane >= planes_.size()) throw std::out_of_range("Bitmap plane index out of range");
  return planes_[plane].data;
}

// Copies the source's whole width x height into the top-left of this bitmap, reading at the source
// strides and writing at this bitmap's strides, so the destination may be larger or padded
// differently.
Status Bitmap::Copy(const Bitmap& source) {
  if (source.format_ != format_) return FormatMismatch;
  if (bitsPerPixel_ == 0 || planes_.empty() || source.planes_.empty()) return NotSupported;
  if (source.width_ > width_ || source.height_ > height_) return InvalidParameter;
  // CheckCreation rules out negative sizes, so these casts keep the values.
  const unsigned w = static_cast<unsigned>(source.width_), h = static_cast<unsigned>(source.height_);
  const Plane* s = source.planes_.data();
  Plane* d = planes_.data();
  switch (format_) {
    case PIX_FMT_YUV420P:
      BltYUV420Planar(s[0].data, s[1].data, s[2].data, s[0].stride, w, h, d[0].data, d[1].data, d[2].data,
                      d[0].stride);
      break;
    case PIX_FMT_YUV422: BltYUV422(s[0].data, s[0].stride, w, h, d[0].data, d[0].stride); break;
    case PIX_FMT_RGB24:
    case PIX_FMT_BGR24: BltRGB24(s[0].data, s[0].stride, w, h, d[0].data, d[0].stride); break;
    case PIX_FMT_RGBA32: BltRGB32(s[0].data, s[0].stride, w, h, d[0].data, d[0].stride); break;
    default: return NotSupported;
  }
  return Ok;
}

// These four return Ok without changing the bitmap.
Status Bitmap::ConvertFormat(PixelFormat) { return Ok; }
Status Bitmap::Crop(const RectT<int>&) { return Ok; }
Status Bitmap::Resize(int, int) { return Ok; }
Status Bitmap::Resize(const SizeT<int>&) { return Ok; }

Status Bitmap::ApplyFilter(const Filter& filter, const RectT<int>& rect) { return filter(*this, rect); }
Status Bitmap::ApplyFilter(const Filter& filter) { return filter(*this); }

}  // namespace brantel::imaging
