// Assembles decoded slices into one planar YUV 4:2:0 picture: each slice
// lands in the tile that its position names.
#pragma once

#include "panvex/video_slice.h"

namespace brantel {

class CopySlice {
 public:
  // lineLength: the picture's Y stride in pixels; tileWidth, tileHeight: the
  // size of one tile of the grid.
  CopySlice(unsigned char* y, unsigned char* u, unsigned char* v, unsigned lineLength, unsigned tileWidth,
            unsigned tileHeight);
  CopySlice(const CopySlice&) = default;
  CopySlice& operator=(const CopySlice&) = default;

  // Copies one decoded slice into its tile. Nothing is bounded here: the
  // caller sizes the picture for the whole grid (see SliceFitsPicture).
  void operator()(VideoSlice slice);

  // Offsets of the slice's first luma and first chroma byte in the planes.
  unsigned long LumaOffset(const VideoSlice& slice) const;
  unsigned long ChromaOffset(const VideoSlice& slice) const;

 private:
  unsigned char* m_y;
  unsigned char* m_u;
  unsigned char* m_v;
  unsigned m_lineLength;
  unsigned m_tileWidth;
  unsigned m_tileHeight;
};

// Whether every byte that CopySlice writes for the slice lies inside planes
// of the given sizes (Y plane ySize bytes, each chroma plane uvSize bytes).
bool SliceFitsPicture(const VideoSlice& slice, unsigned lineLength, unsigned tileWidth, unsigned tileHeight,
                      unsigned long ySize, unsigned long uvSize);

}  // namespace brantel
