// Deinterlacing of decoded 4:2:0 frames with the Vidora library's
// motion-adaptive deinterlacer: the top field of the frame is kept, the
// bottom field's lines come from the bottom field where the picture is still
// (judged against the previous frame's fields) and from the top field's
// neighbouring lines where it moves. The first frame after a change of size
// has no previous fields; it is judged against itself, so it comes out as
// the two fields woven, as decoded.
#pragma once

#include <cstdint>
#include <vector>

namespace brantel::pv_internals {

class FieldDeinterlacer {
 public:
  // Deinterlaces the planar 4:2:0 frame src (width x height, line sizes
  // srcStride) into dst (the same size, line sizes dstStride). Rows and
  // columns the deinterlacer does not cover (an odd last line or column) are
  // copied. False, with dst untouched, when the deinterlacer is not
  // available or the frame is smaller than 2 x 2.
  bool Run(const std::uint8_t* const src[3], const int srcStride[3], int width, int height, std::uint8_t* const dst[3],
           const int dstStride[3]);

  // Forgets the previous frame.
  void Reset();

 private:
  // A field in the deinterlacer's layout: rows back to back, Y of width
  // bytes and fieldHeight rows, then U and V of width / 2 bytes and
  // fieldHeight / 2 rows.
  struct Field {
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* planes[3] = {};
  };
  void Extract(const std::uint8_t* const src[3], const int srcStride[3], int parity, Field& field) const;

  int m_width = 0;
  int m_height = 0;
  bool m_hasPrevious = false;
  Field m_current[2];
  Field m_previous[2];
  std::vector<std::uint8_t> m_frame;
};

}  // namespace brantel::pv_internals
