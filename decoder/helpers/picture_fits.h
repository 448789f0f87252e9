// Whether a picture buffer's planes hold its stated width x height (planar
// 4:2:0 or packed 4:2:2), so that the Vidora kernels, which test nothing,
// stay inside them.
#pragma once

#include "panvex/buffers/img_auto_buffer.h"

namespace brantel::pv_internals {

inline bool PictureFitsPlanes(const CImgAutoBuffer& image) {
  const unsigned long long w = image.width(), h = image.height();
  if (!image.IsValid()) return false;
  if (!image.isPlanar()) return 2 * w * h <= image[PLANE_Y].GetSize();
  const unsigned long long chroma = (w / 2) * (h / 2);
  return w * h <= image[PLANE_Y].GetSize() && chroma <= image[PLANE_U].GetSize() &&
         chroma <= image[PLANE_V].GetSize();
}

}  // namespace brantel::pv_internals
