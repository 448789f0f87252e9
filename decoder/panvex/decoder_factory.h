// Creation of the concrete decoder for a stream type.
#pragma once

#include "panvex/ivideo_decoder.h"
#include "panvex/panvex_type.h"

namespace brantel {

// A new decoder with default parameters, owned by the caller; null for a type
// that has no decoder. Allocation failures throw.
IVideoDecoder* CreateVideoDecoder(PanvexType type);

}  // namespace brantel
