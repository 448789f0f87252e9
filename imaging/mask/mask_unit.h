// The name under which the mask functions trace.
#pragma once

#include "common/vidora_trace.h"

namespace brantel::vidora {
inline constexpr const char* kMaskUnit = ".\\mask.cpp";
}  // namespace brantel::vidora
