// Shared inside the platform layer: the lock of the window table, which also
// serialises every call into the display back end, and the back end itself.
#pragma once

#include <mutex>
#include <vector>

#include "winapi/display_backend.h"

namespace winapi::detail {

// Re-entrant, so that a window's input callback may call the window functions.
std::recursive_mutex& DisplayLock();

// The back end, started at the first call; null when none starts. The caller
// holds DisplayLock.
DisplayBackend* BackendLocked();

// The back end's monitors, primary first (none without a back end). The
// caller holds DisplayLock.
std::vector<DisplayMonitor> MonitorsLocked();

// The platform's input function given to every back end (window.cc).
void DeliverInput(void* ctx, const DisplayInput& input);

// The table of the null back end (null_display.cc).
const DisplayBackend& NullDisplayBackend();

}  // namespace winapi::detail
