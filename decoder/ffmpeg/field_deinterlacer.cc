/*
 * Deinterlaces planar 4:2:0 frames by splitting each frame into its two fields, passing them with
 * the previous frame's fields to vidora::DeinterlaceFramePlanar, and writing the result over a
 * copy of the source. Run keeps the fields of its last successful call in m_previous and swaps
 * buffers instead of copying them. A size change or a failed call drops the previous fields, and
 * Reset does the same from outside.
 */
#include "ffmpeg/field_deinterlacer.h"

#include <cstring>
#include <utility>

#include "helpers/vidora_functions.h"

namespace brantel::pv_internals {

void FieldDeinterlacer::Reset() {
  m_hasPrevious = false;
  m_width = m_height = 0;
}

void FieldDeinterlacer::Extract(const std::uint8_t* const src[3], const int srcStride[3], int parity,
                                Field& field) const {
  // Sizes round down: width 7 and height 9 give fieldHeight 4, chromaWidth 3 and chromaRows 2; the
  // leftover row and column come from Run's copy of the source.
  const int fieldHeight = m_height / 2, chromaWidth = m_width / 2, chromaRows = fieldHeight / 2;
  const std::size_t lumaBytes = static_cast<std::size_t>(m_width) * fieldHeight;
  const std::size_t chromaBytes = static_cast<std::size_t>(chromaWidth) * chromaRows;
  // resize keeps the existing capacity, so frames of an unchanged size do not reallocate; the
  // plane pointers are reset on every call because a resize may move the data.
  field.bytes.resize(lumaBytes + 2 * chromaBytes);
  std::uint8_t* out = field.bytes.data();
  field.planes[0] = out;
  field.planes[1] = out + lumaBytes;
  field.planes[2] = out + lumaBytes + chromaBytes;
  // Row r of the field with parity p is source row 2r + p, so field 0 takes the even rows and
  // field 1 the odd ones.
  for (int row = 0; row < fieldHeight; ++row)
    std::memcpy(out + static_cast<std::size_t>(row) * m_width,
                src[0] + static_cast<std::ptrdiff_t>(2 * row + parity) * srcStride[0], m_width);
  // An interlaced 4:2:0 frame's chroma rows alternate between the fields too.
  for (int p = 1; p < 3; ++p)
    for (int row = 0; row < chromaRows; ++row)
      std::memcpy(const_cast<std::uint8_t*>(field.planes[p]) + static_cast<std::size_t>(row) * chromaWidth,
                  src[p] + static_cast<std::ptrdiff_t>(2 * row + parity) * srcStride[p], chromaWidth);
}

bool FieldDeinterlacer::Run(const std::uint8_t* const src[3], const int srcStride[3], int width, int height,
                            std::uint8_t* const dst[3], const int dstStride[3]) {
  // This returns before any state changes, so dst and the previous fields are left as they were.
  if (width < 2 || height < 2) return false;
  if (width != m_width || height != m_height) {
    m_width = width;
    m_height = height;
    // Fields of another size cannot be compared, so the next frame is judged against itself.
    m_hasPrevious = false;
  }
  Extract(src, srcStride, 0, m_current[0]);
  Extract(src, srcStride, 1, m_current[1]);
  // Without previous fields, the current ones stand in for them.
  const Field& f3 = m_hasPrevious ? m_previous[0] : m_current[0];
  const Field& f4 = m_hasPrevious ? m_previous[1] : m_current[1];

  // The woven chroma row count is even: height 10 gives fieldHeight 5 and 2 * (5 / 2) = 4 chroma
  // rows, one fewer than the 5 the source has.
  const int fieldHeight = height / 2, chromaWidth = width / 2, chromaRows = 2 * (fieldHeight / 2);
  const std::size_t lumaBytes = static_cast<std::size_t>(width) * 2 * fieldHeight;
  const std::size_t chromaBytes = static_cast<std::size_t>(chromaWidth) * chromaRows;
  m_frame.resize(lumaBytes + 2 * chromaBytes);
  std::uint8_t* frame[3] = {m_frame.data(), m_frame.data() + lumaBytes, m_frame.data() + lumaBytes + chromaBytes};
  // On failure the previous fields are forgotten so the next frame starts afresh; dst has not been
  // written yet.
  if (!vidora::DeinterlaceFramePlanar(frame[0], frame[1], frame[2], m_current[0].planes, m_current[1].planes,
                                      f3.planes, f4.planes, true, width, fieldHeight)) {
    m_hasPrevious = false;
    return false;
  }
  // Swapping the Field arrays hands this frame's buffers to m_previous and recycles the old ones
  // without copying bytes; the plane pointers move with the vectors whose data they address.
  std::swap(m_current, m_previous);
  m_hasPrevious = true;

  // The source first (it covers what the deinterlacer leaves out), then the
  // deinterlaced rows over it.
  const int chromaColumns = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  // (width + 1) / 2 and (height + 1) / 2 are the source's chroma sizes for odd dimensions: width 7
  // gives 4 columns, one more than the deinterlaced chromaWidth of 3.
  for (int p = 0; p < 3; ++p) {
    const int rows = p ? chromaHeight : height, columns = p ? chromaColumns : width;
    for (int row = 0; row < rows; ++row)
      std::memcpy(dst[p] + static_cast<std::ptrdiff_t>(row) * dstStride[p],
                  src[p] + static_cast<std::ptrdiff_t>(row) * srcStride[p], columns);
  }
  // Only 2 * fieldHeight rows are overwritten, so for an odd height the last source row remains.
  for (int row = 0; row < 2 * fieldHeight; ++row)
    std::memcpy(dst[0] + static_cast<std::ptrdiff_t>(row) * dstStride[0], frame[0] + static_cast<std::size_t>(row) * width,
                width);
  for (int p = 1; p < 3; ++p)
    for (int row = 0; row < chromaRows; ++row)
      std::memcpy(dst[p] + static_cast<std::ptrdiff_t>(row) * dstStride[p],
                  frame[p] + static_cast<std::size_t>(row) * chromaWidth, chromaWidth);
  return true;
}

}  // namespace brantel::pv_internals
