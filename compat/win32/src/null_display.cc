// The null back end: monitors are plain XRGB8888 framebuffers in memory. A
// present copies the window's pixels into every monitor it overlaps;
// read_screen reads them back, so tests see what a screen would show. There
// is no thread: injected input is delivered on the caller's thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "display_state.h"
#include "rect_math.h"
#include "winapi/debug_output.h"
#include "winapi/display_config.h"

namespace winapi::detail {

namespace {

struct Monitor {
  RECT rect;
  std::vector<std::uint32_t> pixels;  // rect's size, black at start
};

struct State {
  std::vector<Monitor> monitors;
  DisplayOptions options;
  DisplayInputFn input = nullptr;
  void* ctx = nullptr;
};

// priv holds the State that Preinit constructs in place. It is valid only between Preinit and
// Uninit.
State& state(DisplayBackend* b) { return *static_cast<State*>(b->priv); }

// Replaces every monitor. Each framebuffer is sized to its rect's area and zeroed, so a layout
// change clears what was shown.
void SetMonitors(State& s, const std::vector<RECT>& rects) {
  s.monitors.clear();
  for (const RECT& r : rects)
    s.monitors.push_back(Monitor{r, std::vector<std::uint32_t>(static_cast<std::size_t>(Area(r)), 0)});
}

int Preinit(DisplayBackend* b, const char* options, DisplayInputFn input, void* ctx) {
  // The default is one 1920x1080 monitor at the origin, replaced when BRANTEL_MONITORS is set.
  std::vector<RECT> rects{RECT{0, 0, 1920, 1080}};
  const char* layout = std::getenv("BRANTEL_MONITORS");
  std::string error;
  // A bad layout fails before State is built. Start then frees priv and drops the back end without
  // calling Uninit.
  if (layout && !ParseMonitorLayout(layout, &rects, &error)) {
    OutputDebugStringA((error + "\n").c_str());
    return -1;
  }
  // Constructed in the zeroed block that Start allocated with priv_size, which is sizeof(State).
  State& s = *new (b->priv) State;
  s.options.driver = "brantel-null";
  s.options.description = "Brantel null display";
  // Defaults are set first so that option entries can override driver and description; unknown
  // entries are only logged.
  ParseDisplayOptions(options, &s.options);
  s.input = input;
  s.ctx = ctx;
  SetMonitors(s, rects);
  return 0;
}

int QueryMonitors(DisplayBackend* b, DisplayMonitor* out, int max) {
  const std::vector<Monitor>& monitors = state(b).monitors;
  // Fills at most max entries but returns the full count, which lets MonitorsLocked grow its
  // buffer and ask again.
  for (int i = 0; i < max && i < static_cast<int>(monitors.size()); ++i) {
    out[i].rect = monitors[i].rect;
    std::snprintf(out[i].name, sizeof out[i].name, "\\\\.\\DISPLAY%d", i + 1);
  }
  return static_cast<int>(monitors.size());
}

int CreateWindow(DisplayBackend*, WindowRecord*) { return 0; }

void DestroyWindow(DisplayBackend*, WindowRecord*) {}

int Present(DisplayBackend* b, WindowRecord* w, const RECT& dirty) {
  // Shifted by the window position into screen coordinates, matching the y - w->y and part.left -
  // w->x offsets below. Example: dirty {0,0,10,10} on a window at (100,50) covers {100,50,110,60}.
  const RECT shown = Offset(dirty, w->x, w->y);
  for (Monitor& m : state(b).monitors) {
    const RECT part = Intersect(shown, m.rect);
    if (IsEmpty(part)) continue;
    const LONG monitorWidth = m.rect.right - m.rect.left;
    for (LONG y = part.top; y < part.bottom; ++y) {
      // The source row is stepped in bytes by the window's pitch, because its rows may be padded.
      // The column offset is then added in pixels.
      const std::uint32_t* from = reinterpret_cast<const std::uint32_t*>(
                                      reinterpret_cast<const char*>(w->pixels) +
                                      static_cast<std::size_t>(y - w->y) * w->pitch) +
                                  (part.left - w->x);
      // Monitor framebuffers are packed, so their row stride is the monitor width in pixels.
      std::uint32_t* to = m.pixels.data() + static_cast<std::size_t>(y - m.rect.top) * monitorWidth +
                          (part.left - m.rect.left);
      std::memcpy(to, from, sizeof(std::uint32_t) * (part.right - part.left));
    }
  }
  return 0;
}

int ReadScreen(DisplayBackend* b, const RECT& area, std::uint32_t* xrgb, int pitch) {
  const LONG width = area.right - area.left;
  // pitch is in bytes and must hold width pixels. Example: a width of 100 needs a pitch of at
  // least 400.
  if (!xrgb || IsEmpty(area) || pitch < 0 || pitch / 4 < width) return -1;
  for (LONG y = area.top; y < area.bottom; ++y)
    std::memset(reinterpret_cast<char*>(xrgb) + static_cast<std::size_t>(y - area.top) * pitch, 0, 4 * width);
  for (const Monitor& m : state(b).monitors) {
    const RECT part = Intersect(area, m.rect);
    if (IsEmpty(part)) continue;
    const LONG monitorWidth = m.rect.right - m.rect.left;
    for (LONG y = part.top; y < part.bottom; ++y) {
      std::uint32_t* to = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(xrgb) +
                                                           static_cast<std::size_t>(y - area.top) * pitch) +
                          (part.left - area.left);
      const std::uint32_t* from = m.pixels.data() + static_cast<std::size_t>(y - m.rect.top) * monitorWidth +
                                  (part.left - m.rect.left);
      std::memcpy(to, from, sizeof(std::uint32_t) * (part.right - part.left));
    }
  }
  return 0;
}

int SetLayout(State& s, const DisplayLayout* layout) {
  // A layout needs 1..kMaxMonitors rectangles. One invalid rectangle rejects the whole layout and
  // keeps the current monitors.
  if (!layout || !layout->monitors || layout->count < 1 || layout->count > kMaxMonitors) return -1;
  std::vector<RECT> rects(layout->monitors, layout->monitors + layout->count);
  for (const RECT& r : rects) {
    // Origin first, so that the sizes below cannot overflow.
    if (r.left < -kMaxMonitorOffset || r.left > kMaxMonitorOffset || r.top < -kMaxMonitorOffset ||
        r.top > kMaxMonitorOffset || r.right < r.left + 1 || r.bottom < r.top + 1 ||
        r.right - r.left > kMaxMonitorSide || r.bottom - r.top > kMaxMonitorSide)
      return -1;
  }
  SetMonitors(s, rects);
  return 0;
}

int Control(DisplayBackend* b, int request, void* arg) {
  State& s = state(b);
  switch (request) {
    case kDisplayControlWindowChanged:
      // Nothing to update, because Present reads the window's position and pixels on each call.
      return 0;
    case kDisplayControlInject:
      if (!arg) return -1;
      // Input is delivered synchronously on the caller's thread, while the caller still holds
      // DisplayLock.
      s.input(s.ctx, *static_cast<const DisplayInput*>(arg));
      return 0;
    case kDisplayControlLayout:
      return SetLayout(s, static_cast<const DisplayLayout*>(arg));
    case kDisplayControlOptions:
      if (!arg) return -1;
      *static_cast<DisplayOptions*>(arg) = s.options;
      return 0;
    default:
      return -1;
  }
}

// Destroys only the State. UninitAtExit frees the priv block afterwards.
void Uninit(DisplayBackend* b) { state(b).~State(); }

}  // namespace

const DisplayBackend& NullDisplayBackend() {
  // A priv_size of sizeof(State) makes Start allocate the block that Preinit constructs into.
  // Start copies this static table for the running back end.
  static const DisplayBackend table = {
      "null",       sizeof(State), nullptr, &Preinit, &QueryMonitors, &CreateWindow, &DestroyWindow,
      &Present,     &ReadScreen,   &Control, &Uninit,
  };
  return table;
}

}  // namespace winapi::detail
