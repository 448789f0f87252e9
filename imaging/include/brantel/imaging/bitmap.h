// Bitmap: an image of one pixel format whose planes the bitmap either owns
// (allocated by it) or wraps (caller memory that must outlive it).
//
// Plane layout by format, strides in bytes:
//   PIX_FMT_YUV420P  planes Y, U, V; Y stride s = max(width, minStride); U and
//                    V strides s / 2, height / 2 rows of width / 2 samples in use
//                    (an odd last luma row or column has no chroma of its own)
//   PIX_FMT_YUV422   one plane of U Y0 V Y1 pairs, stride max(2 * width, minStride)
//   PIX_FMT_RGB24 / PIX_FMT_BGR24  one plane, stride max(3 * width, minStride)
//   PIX_FMT_RGBA32   one plane, stride max(4 * width, minStride)
// One object is used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "brantel/imaging/geometry.h"
#include "brantel/imaging/imaging_base.h"
#include "brantel/imaging/pixel_format.h"
#include "brantel/imaging/status.h"

namespace brantel::imaging {

class Filter;

class Image : public ImagingBase {
 public:
  virtual ~Image() = default;
};

class Bitmap : public Image {
 public:
  struct Plane {
    std::uint8_t* data;
    int stride;  // bytes
  };

  // No format, size 0, no planes.
  Bitmap();
  // Allocates the planes (not cleared). std::domain_error for PIX_FMT_NONE
  // ("Illegal creation of Bitmap object with PIX_FMT_NONE pixelformat"), for
  // a format outside the enumeration and for a negative size;
  // std::bad_alloc when the planes cannot be allocated.
  Bitmap(PixelFormat format, int width, int height, int minStride = 0);
  // Wraps caller planes (three for PIX_FMT_YUV420P, one otherwise) with the
  // strides computed as above from `stride`; the bitmap does not free them.
  Bitmap(PixelFormat format, int width, int height, int stride, std::uint8_t* const* planes);
  // Deep copies: the copy owns planes of its own, with the source's plane 0
  // stride where it is wider than the rows.
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  ~Bitmap() override;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  PixelFormat GetPixelFormat() const { return format_; }
  RectT<int> GetRect() const { return {0, 0, width_, height_}; }
  unsigned GetBitsPerPixel() const { return bitsPerPixel_; }
  bool OwnsData() const { return ownsData_ != 0; }
  unsigned GetNumPlanes() const { return static_cast<unsigned>(planes_.size()); }
  // plane must be below GetNumPlanes(), else std::out_of_range.
  int GetStride(unsigned plane) const;
  std::uint8_t* GetData(unsigned plane);
  const std::uint8_t* GetData(unsigned plane) const;

  // Copies the source's width x height pixels into this bitmap at each one's
  // own strides. FormatMismatch when the formats differ, InvalidParameter
  // (nothing copied) when this bitmap is smaller than the source,
  // NotSupported for a bitmap without a format.
  Status Copy(const Bitmap& source);

  // Converts into *result, which is created (target, width, height) when
  // null and then belongs to the caller. Same format: *result is assigned
  // from this bitmap. yuv420p -> yuv422 / rgba32 and yuv422 -> yuv420p /
  // rgb24 / rgba32 are converted; every other pair returns NotSupported
  // (a result created by the call stays in result). A given result of
  // another format or smaller than this bitmap returns InvalidParameter.
  Status ConvertFormat(PixelFormat target, Bitmap*& result) const;

  // Accepted and ignored; return Ok.
  Status ConvertFormat(PixelFormat target);
  Status Crop(const RectT<int>& rect);
  Status Resize(int width, int height);
  Status Resize(const SizeT<int>& size);

  // Runs the filter on the rectangle, or on the whole image.
  Status ApplyFilter(const Filter& filter, const RectT<int>& rect);
  Status ApplyFilter(const Filter& filter);

  // Raw pixel rows without header or padding: packed formats height rows of
  // width * bitsPerPixel / 8 bytes; yuv420p the Y rows, then height / 2 rows
  // of width / 2 bytes of U, then of V. FileCreateError / FileOpenError when
  // the file cannot be created / opened. LoadFromFile reads into the planes
  // the bitmap already has (format and size must match the file); a short
  // file leaves the rest of the planes unchanged.
  Status SaveToFile(const char* path) const;
  Status LoadFromFile(const char* path);

 private:
  void AllocatePlanes(int minStride);
  void ReleasePlanes();

  PixelFormat format_ = PIX_FMT_NONE;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::uint8_t ownsData_ = 1;
  std::uint16_t bitsPerPixel_ = 0;
  std::vector<Plane> planes_;
};

}  // namespace brantel::imaging
