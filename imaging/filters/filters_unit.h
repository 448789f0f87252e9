// The name under which the filter functions trace, and the trace form of a
// selection that may be null.
#pragma once

#include "common/vidora_trace.h"

namespace brantel::vidora {
inline constexpr const char* kFiltersUnit = ".\\filters.cpp";
}  // namespace brantel::vidora

// A rectangle argument prints in the rectangle form; a null one as a pointer.
#define VIDORA_STAT_RECT(unit, name, rect) \
  ((rect) ? VIDORA_STAT(unit, name, *(rect)) : VIDORA_STAT(unit, name, static_cast<const void*>(rect)))
