// Display faults, so that tests can reach the recovery paths of the display
// devices under either back end. The table comes from BRANTEL_DISPLAY_FAULTS
// (read at first use) or from SetDisplayFaults, comma-separated:
//   KIND@POINT[:N]   the Nth call (default the first) at POINT reports KIND,
//                    once; KIND: surface-lost, device-lost; POINT: lock,
//                    unlock, blt, present, create
//   no-d3d           Direct3D cannot be created
//   no-enumerate-ex  DirectDrawEnumerateExA is missing
// e.g. surface-lost@lock:3,device-lost@present:2,no-d3d,no-enumerate-ex
// A malformed entry is ignored with one line on the debugger output.
// Thread-safe: calls are counted per point across all threads.
#pragma once

namespace winapi {

enum class DisplayFault { kNone, kSurfaceLost, kDeviceLost, kNoDirect3D, kNoEnumerateEx };
enum class DisplayFaultPoint { kLock, kUnlock, kBlt, kPresent, kCreate };

constexpr int kMaxDisplayFaults = 64;
constexpr long kMaxDisplayFaultCall = 1000000000;

// Counts one call at point and returns the fault due at it (the first listed
// when several name the same call), or kNone.
DisplayFault DisplayFaultDue(DisplayFaultPoint point);

// Whether a standing fault (kNoDirect3D, kNoEnumerateEx) is set.
bool DisplayFaultActive(DisplayFault standing);

// Replaces the table (null or "": no faults) and restarts the counts.
// Returns the number of entries ignored.
int SetDisplayFaults(const char* text);

}  // namespace winapi
