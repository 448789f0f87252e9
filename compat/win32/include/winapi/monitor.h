// Monitors of the display back end. An HMONITOR is the 1-based index of a
// monitor in the back end's list, primary first; the list is asked afresh at
// every call, so a handle of a monitor that is gone is no monitor.
#pragma once

#include "winapi/types.h"

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

struct MONITORINFO {
  DWORD cbSize;  // sizeof(MONITORINFO) or sizeof(MONITORINFOEXA)
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};

struct MONITORINFOEXA : MONITORINFO {
  char szDevice[32];
};

static_assert(sizeof(MONITORINFO) == 40, "MONITORINFO keeps its layout");
static_assert(sizeof(MONITORINFOEXA) == 72, "MONITORINFOEXA keeps its layout");

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
// The monitor holding the largest part of the window (the first of equals);
// a window of no area counts by its origin. A window on no monitor gives null,
// the primary or the nearest monitor according to flags.
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
// rcMonitor and rcWork are both the monitor's rectangle (there is no task
// bar); szDevice is filled too when cbSize is that of MONITORINFOEXA.
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);
// SM_CXSCREEN, SM_CYSCREEN: the primary monitor's size; 0 for other indices
// or without a display back end.
int GetSystemMetrics(int index);
}  // extern "C"
