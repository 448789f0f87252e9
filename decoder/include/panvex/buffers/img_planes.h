// Plane names of a picture buffer.
#pragma once

namespace brantel {

enum IMG_PLANES {
  PLANE_Y = 0,  // luma, or the single plane of a packed picture
  PLANE_U = 1,
  PLANE_V = 2,
};

}  // namespace brantel
