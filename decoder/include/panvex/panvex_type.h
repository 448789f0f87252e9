// Stream types that CPanvex decodes. The values are part of the interface:
// clients store them.
#pragma once

#include <cstdint>

namespace brantel {

enum PanvexType : std::int32_t {
  TYPE_FAKE = 0,
  TYPE_WAVELET = 1,
  TYPE_GALDRIC_OLD = 2,
  TYPE_GALDRIC_NEW = 3,
  TYPE_MPEG4 = 4,
  TYPE_H264 = 5,
  TYPE_MJPEG = 6,
  TYPE_WM9 = 7,
  TYPE_JPEG2000 = 8,
  TYPE_H263 = 9,
  TYPE_Q9_MPEG4 = 10,
};

}  // namespace brantel
