/*
 * Answers monitor queries from the display back end's monitor list, which is fetched afresh under
 * DisplayLock on every call. A monitor handle is its 1-based index in that list, so handle 1 is
 * the primary monitor. MonitorFromWindow picks the monitor with the greatest overlap with the
 * window rectangle, then falls back according to flags. GetMonitorInfoA and GetSystemMetrics read
 * the listed rectangles.
 */
#include "winapi/monitor.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "display_state.h"
#include "rect_math.h"
#include "winapi/window.h"

namespace {

using winapi::detail::Area;
using winapi::detail::Intersect;
using Guard = std::lock_guard<std::recursive_mutex>;

// Adding one keeps a null handle free to mean no monitor.
HMONITOR Handle(std::size_t index) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1)); }

bool Contains(const RECT& r, LONG x, LONG y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Squared distance from a rectangle to a monitor (0 when they touch).
long long Distance(const RECT& a, const RECT& m) {
  // A gap counts one more than the edge difference. Example: a window ending at 100 and a monitor
  // starting at 150 give dx 51. Edges that meet exactly give 1, and only overlapping spans give 0.
  const long long dx = a.right <= m.left ? m.left - a.right + 1 : m.right <= a.left ? a.left - m.right + 1 : 0;
  const long long dy = a.bottom <= m.top ? m.top - a.bottom + 1 : m.bottom <= a.top ? a.top - m.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

}  // namespace

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  Guard guard(winapi::detail::DisplayLock());
  RECT area;
  if (!GetWindowRect(window, &area)) return nullptr;
  const std::vector<DisplayMonitor> monitors = winapi::detail::MonitorsLocked();
  if (monitors.empty()) return nullptr;
  std::size_t best = monitors.size();
  long long bestArea = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    // The monitor sharing the largest area wins. Because the test is strictly greater, a tie keeps
    // the earlier monitor.
    const long long shared = Area(Intersect(area, monitors[i].rect));
    if (shared > bestArea) {
      best = i;
      bestArea = shared;
    }
    // An empty window rectangle overlaps nothing, so the first monitor that contains its top-left
    // corner is chosen.
    if (best == monitors.size() && Area(area) == 0 && Contains(monitors[i].rect, area.left, area.top)) best = i;
  }
  if (best < monitors.size()) return Handle(best);
  // With no overlap, flags choose the fallback: the primary monitor, the nearest one, or null for
  // any other value.
  if (flags == MONITOR_DEFAULTTOPRIMARY) return Handle(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  long long nearest = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    // The strict comparison keeps the earliest of several equally near monitors.
    if (Distance(area, monitors[i].rect) < nearest) {
      best = i;
      nearest = Distance(area, monitors[i].rect);
    }
  }
  return Handle(best);
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
  if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA))) return FALSE;
  Guard guard(winapi::detail::DisplayLock());
  const std::vector<DisplayMonitor> monitors = winapi::detail::MonitorsLocked();
  const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(monitor);
  if (index < 1 || index > monitors.size()) return FALSE;
  const DisplayMonitor& m = monitors[index - 1];
  info->rcMonitor = m.rect;
  // The work area is reported as the whole monitor.
  info->rcWork = m.rect;
  info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXA)) {
    auto* ex = static_cast<MONITORINFOEXA*>(info);
    // The name is truncated if needed and always terminated inside szDevice.
    std::memcpy(ex->szDevice, m.name, sizeof ex->szDevice);
    ex->szDevice[sizeof ex->szDevice - 1] = '\0';
  }
  return TRUE;
}

int GetSystemMetrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  Guard guard(winapi::detail::DisplayLock());
  const std::vector<DisplayMonitor> monitors = winapi::detail::MonitorsLocked();
  if (monitors.empty()) return 0;
  const RECT& r = monitors[0].rect;
  // Width or height of the primary monitor; 0 when there is no back end.
  return index == SM_CXSCREEN ? r.right - r.left : r.bottom - r.top;
}
