/*
 * Writes a slice's Y, U and V into entries 0 to 2 of the planar-decode arrays. It fails without
 * writing anything when a size exceeds INT_MAX, because those sizes are int.
 */
#include "panvex/video_slice.h"

#include <climits>

namespace brantel {

bool VideoSlice::ToPlaneEntries(unsigned char** planes, int* sizes, unsigned long* strides) const {
  if (ySize > INT_MAX || uSize > INT_MAX || vSize > INT_MAX) return false;
  planes[0] = y;
  planes[1] = u;
  planes[2] = v;
  sizes[0] = static_cast<int>(ySize);
  sizes[1] = static_cast<int>(uSize);
  sizes[2] = static_cast<int>(vSize);
  strides[0] = yStride;
  strides[1] = uStride;
  strides[2] = vStride;
  return true;
}

}  // namespace brantel
