// Picture rows of bitmap planes and their contiguous views.
#include "imaging/plane_extent.h"

#include <cstring>
#include <new>

namespace brantel::imaging {

PlaneExtent ExtentOf(const Bitmap& bitmap, unsigned plane) {
  const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
  if (bitmap.GetPixelFormat() == PIX_FMT_YUV420P) {
    // For yuv420p, plane 0 is width x height and U and V are halved with truncation, so a 5x3
    // bitmap gives 2x1.
    if (plane == 0) return {static_cast<std::size_t>(w), h};
    return {static_cast<std::size_t>(w / 2), h / 2};
  }
  // Other formats have one plane and the plane index is not looked at; RGB24's 24 bits give 3
  // bytes per pixel.
  return {static_cast<std::size_t>(w) * (bitmap.GetBitsPerPixel() / 8), h};
}

ContiguousPlanes::ContiguousPlanes(const Bitmap& bitmap) {
  const unsigned n = bitmap.GetNumPlanes();
  bool packed = true;
  std::size_t total = 0;
  for (unsigned p = 0; p < n && p < 3; ++p) {
    const PlaneExtent e = ExtentOf(bitmap, p);
    // With one row or none, the stride never steps to another row, so it is not compared.
    if (static_cast<std::size_t>(bitmap.GetStride(p)) != e.rowBytes && e.rows > 1) packed = false;
    total += e.rowBytes * static_cast<std::size_t>(e.rows);
  }
  if (packed) {
    // Filters that write through these pointers change the bitmap itself, so WriteBack has nothing
    // to do.
    for (unsigned p = 0; p < n && p < 3; ++p) data_[p] = const_cast<std::uint8_t*>(bitmap.GetData(p));
    return;
  }
  // One buffer holds all planes back to back, each row stripped of its padding.
  copy_ = new std::uint8_t[total];
  std::uint8_t* at = copy_;
  for (unsigned p = 0; p < n && p < 3; ++p) {
    const PlaneExtent e = ExtentOf(bitmap, p);
    data_[p] = at;
    const std::uint8_t* src = bitmap.GetData(p);
    for (int r = 0; r < e.rows; ++r, at += e.rowBytes) std::memcpy(at, src + std::size_t(r) * bitmap.GetStride(p), e.rowBytes);
  }
}

ContiguousPlanes::~ContiguousPlanes() { delete[] copy_; }

void ContiguousPlanes::WriteBack(Bitmap& bitmap) const {
  if (!copy_) return;
  // Only each row's picture bytes go back; the padding at the end of each stride is left as it
  // was.
  for (unsigned p = 0; p < bitmap.GetNumPlanes() && p < 3; ++p) {
    const PlaneExtent e = ExtentOf(bitmap, p);
    std::uint8_t* dst = bitmap.GetData(p);
    for (int r = 0; r < e.rows; ++r)
      std::memcpy(dst + std::size_t(r) * bitmap.GetStride(p), data_[p] + std::size_t(r) * e.rowBytes, e.rowBytes);
  }
}

}  // namespace brantel::imaging
