/*
 * Copies decoded tiles into one planar YUV 4:2:0 picture whose luma lines are lineLength bytes and
 * whose chroma lines are half as long. A tile's grid position (Row, Column) and the fixed tile
 * size give its offsets. operator() copies the luma lines, then half as many chroma lines of half
 * the width into U and V. SliceFitsPicture runs the same offset arithmetic on a layout with null
 * planes, so a slice can be checked against the plane sizes before anything is written.
 */
#include "panvex/copy_slice.h"

#include <cstring>

namespace brantel {

CopySlice::CopySlice(unsigned char* y, unsigned char* u, unsigned char* v, unsigned lineLength, unsigned tileWidth,
                     unsigned tileHeight)
    : m_y(y), m_u(u), m_v(v), m_lineLength(lineLength), m_tileWidth(tileWidth), m_tileHeight(tileHeight) {}

// Example: lineLength 720, tileHeight 288, tileWidth 360, row 1, column 1 gives 1 * 720 * 288 + 1
// * 360 = 207720.
unsigned long CopySlice::LumaOffset(const VideoSlice& slice) const {
  return static_cast<unsigned long>(slice.Row()) * m_lineLength * m_tileHeight +
         static_cast<unsigned long>(slice.Column()) * m_tileWidth;
}

// Chroma planes have half the lines of half the length: a tile row starts
// (h / 2) chroma lines of L / 2 bytes further down.
unsigned long CopySlice::ChromaOffset(const VideoSlice& slice) const {
  return slice.Row() * (static_cast<unsigned long>(m_tileHeight / 2) * m_lineLength / 2) +
         static_cast<unsigned long>(slice.Column()) * (m_tileWidth / 2);
}

void CopySlice::operator()(VideoSlice slice) {
  if (slice.y) {
    unsigned char* dst = m_y + LumaOffset(slice);
    for (unsigned long i = 0; i < slice.height; ++i)
      std::memcpy(dst + i * m_lineLength, slice.y + i * slice.yStride, slice.width);
  }
  // The chroma offset is computed once and shared, since U and V have the same layout; a plane
  // whose source is null is skipped.
  const unsigned long chroma = ChromaOffset(slice);
  const auto copyChroma = [&](unsigned char* plane, const unsigned char* src, unsigned long stride) {
    if (!src) return;
    for (unsigned long j = 0; j < slice.height / 2; ++j)
      std::memcpy(plane + chroma + (static_cast<unsigned long>(m_lineLength) * j) / 2, src + j * stride,
                  slice.width / 2);
  };
  copyChroma(m_u, slice.u, slice.uStride);
  copyChroma(m_v, slice.v, slice.vStride);
}

bool SliceFitsPicture(const VideoSlice& slice, unsigned lineLength, unsigned tileWidth, unsigned tileHeight,
                      unsigned long ySize, unsigned long uvSize) {
  const CopySlice layout(nullptr, nullptr, nullptr, lineLength, tileWidth, tileHeight);
  // Each line must stay on its own line of the picture (the first tests
  // also keep the sums below from wrapping).
  if (slice.width > lineLength || slice.height > ySize) return false;
  if (static_cast<unsigned long>(slice.Column()) * tileWidth + slice.width > lineLength) return false;
  if (slice.width != 0 && slice.height != 0) {
    // end is one past the last luma byte the copy would write: the last line's start plus the
    // slice width.
    const unsigned long end = layout.LumaOffset(slice) + (slice.height - 1) * lineLength + slice.width;
    if (end > ySize) return false;
  }
  const unsigned long chromaLines = slice.height / 2, chromaWidth = slice.width / 2;
  if (chromaLines != 0 && chromaWidth != 0) {
    const unsigned long end =
        layout.ChromaOffset(slice) + (static_cast<unsigned long>(lineLength) * (chromaLines - 1)) / 2 + chromaWidth;
    if (end > uvSize) return false;
  }
  return true;
}

}  // namespace brantel
