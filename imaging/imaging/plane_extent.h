// The pixel rows of a bitmap's planes that hold picture data: how many rows
// and how many bytes of each row (the rest of a stride is padding).
#pragma once

#include <cstddef>

#include "brantel/imaging/bitmap.h"

namespace brantel::imaging {

struct PlaneExtent {
  std::size_t rowBytes;
  int rows;
};

// yuv420p: Y width x height, U and V width / 2 x height / 2; packed formats
// width * bitsPerPixel / 8 bytes x height.
PlaneExtent ExtentOf(const Bitmap& bitmap, unsigned plane);

// The planes of a bitmap as contiguous rows (stride = row bytes), as the
// stride-less flat kernels expect: the bitmap's own memory when its strides
// already are the row lengths, else a packed copy. WriteBack() copies a packed
// copy back into the bitmap.
class ContiguousPlanes {
 public:
  explicit ContiguousPlanes(const Bitmap& bitmap);
  ContiguousPlanes(const ContiguousPlanes&) = delete;
  ContiguousPlanes& operator=(const ContiguousPlanes&) = delete;
  ~ContiguousPlanes();

  std::uint8_t* operator[](unsigned plane) const { return data_[plane]; }
  void WriteBack(Bitmap& bitmap) const;

 private:
  std::uint8_t* data_[3] = {nullptr, nullptr, nullptr};
  std::uint8_t* copy_ = nullptr;  // the packed copy, when one was needed
};

}  // namespace brantel::imaging
