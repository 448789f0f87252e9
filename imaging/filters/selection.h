// Rectangles of the filter and mask functions, clipped to the picture.
#pragma once

#include "winapi/types.h"

namespace brantel::vidora {

struct Span {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Empty() const { return left >= right || top >= bottom; }
};

// Clips a selection to width x height; a null selection is empty.
inline Span ClipSelection(const RECT* selection, int width, int height) {
  if (!selection) return {0, 0, 0, 0};
  Span s{selection->left, selection->top, selection->right, selection->bottom};
  if (s.left < 0) s.left = 0;
  if (s.top < 0) s.top = 0;
  if (s.right > width) s.right = width;
  if (s.bottom > height) s.bottom = height;
  return s;
}

}  // namespace brantel::vidora
