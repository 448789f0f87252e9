/*
 * Keeps the table of windows and registered classes behind the display lock, a recursive mutex
 * each entry point takes. Handles are spaced integer keys, not pointers; each maps to a Window
 * owning a WindowRecord, its title and a 32-bit pixel buffer that the record points into. The
 * record is handed to the display back end on create, change, present and destroy. Input from the
 * back end arrives through DeliverInput, which updates position or closed state before calling the
 * window's own callback.
 */
#include "winapi/window.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <strings.h>

#include "display_state.h"
#include "rect_math.h"

namespace {

using winapi::detail::BackendLocked;
using winapi::detail::DisplayLock;
using winapi::detail::IsEmpty;
using Guard = std::lock_guard<std::recursive_mutex>;

// record.title and record.pixels point into this same Window, which is why the map holds it
// through unique_ptr and it never moves.
struct Window {
  WindowRecord record{};
  std::string title;
  std::unique_ptr<std::uint32_t[]> pixels;
  DisplayInputFn callback = nullptr;
  void* callbackCtx = nullptr;
};

struct ClassNameLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct Table {
  std::map<HWND, std::unique_ptr<Window>> windows;
  // Compared with strcasecmp, so "Main" and "MAIN" are the same class.
  std::map<std::string, ATOM, ClassNameLess> classes;
  std::uintptr_t nextKey = kFirstKey;
  ATOM nextAtom = 0xC000;  // where Windows numbers its registered classes

  // Keys are spaced out and never reused; the desktop has the first one.
  static constexpr std::uintptr_t kFirstKey = 0x10000;
  // nextKey is raised before use, so the first window gets 0x10008, the next 0x10010, and the
  // desktop keeps 0x10000 for itself.
  static constexpr std::uintptr_t kKeyStep = 8;
};

// The caller holds DisplayLock.
Table& table() {
  static auto* t = new Table;
  return *t;
}

// The desktop is never in the windows map; functions that accept it test for this key first.
HWND DesktopKey() { return reinterpret_cast<HWND>(Table::kFirstKey); }

Window* Find(HWND handle) {
  auto it = table().windows.find(handle);
  return it == table().windows.end() ? nullptr : it->second.get();
}

// The desktop's rectangle: the primary monitor's.
bool DesktopRect(RECT* rect) {
  // The first monitor listed is taken as the primary one.
  std::vector<DisplayMonitor> monitors = winapi::detail::MonitorsLocked();
  if (monitors.empty()) return false;
  *rect = monitors[0].rect;
  return true;
}

// Zero sizes are allowed.
bool ValidSize(int width, int height) {
  return width >= 0 && height >= 0 && width <= winapi::kMaxWindowSide && height <= winapi::kMaxWindowSide;
}

bool ValidPosition(int x, int y) {
  return x >= -winapi::kMaxWindowPosition && x <= winapi::kMaxWindowPosition &&
         y >= -winapi::kMaxWindowPosition && y <= winapi::kMaxWindowPosition;
}

// A black buffer of the record's size.
void AllocatePixels(Window& w) {
  const std::size_t count = static_cast<std::size_t>(w.record.width) * w.record.height;
  // A zero-sized window still gets one pixel so the pointer is never null; the old buffer is
  // freed, and no contents survive a resize.
  w.pixels.reset(new std::uint32_t[count ? count : 1]());
  w.record.pixels = w.pixels.get();
  w.record.pitch = w.record.width * 4;
}

// The caller holds DisplayLock. The key is used up even when the back end refuses the window, so
// keys stay unique.
HWND Create(const char* title, int x, int y, int width, int height, bool visible) {
  if (!ValidSize(width, height) || !ValidPosition(x, y)) return nullptr;
  DisplayBackend* backend = BackendLocked();
  if (!backend) return nullptr;
  Table& t = table();
  auto w = std::make_unique<Window>();
  w->title = title ? title : "";
  t.nextKey += Table::kKeyStep;
  WindowRecord& r = w->record;
  // The handle is set before create_window so the back end sees it in the record.
  r.handle = reinterpret_cast<HWND>(t.nextKey);
  r.title = w->title.c_str();
  r.x = x;
  r.y = y;
  r.width = width;
  r.height = height;
  r.visible = visible;
  AllocatePixels(*w);
  if (backend->create_window(backend, &r) < 0) return nullptr;
  HWND handle = r.handle;
  t.windows[handle] = std::move(w);
  return handle;
}

// The window's geometry or visibility changed: the back end is told.
void Changed(Window& w) {
  if (DisplayBackend* backend = BackendLocked()) backend->control(backend, kDisplayControlWindowChanged, &w.record);
}

// show above 0 shows, below 0 hides, 0 leaves visibility alone; a window closed by the back end
// cannot be shown again. All checks run before any change, so a failed call leaves the record as
// it was.
BOOL Place(HWND handle, int x, int y, int width, int height, bool move, bool resize, int show) {
  Guard guard(DisplayLock());
  Window* w = Find(handle);
  if (!w || (resize && !ValidSize(width, height)) || (move && !ValidPosition(x, y))) return FALSE;
  WindowRecord& r = w->record;
  if (move) {
    r.x = x;
    r.y = y;
  }
  if (resize && (width != r.width || height != r.height)) {
    r.width = width;
    r.height = height;
    AllocatePixels(*w);
  }
  if (show != 0) r.visible = show > 0 && !r.closed;
  // The back end is told even when nothing actually changed.
  Changed(*w);
  return TRUE;
}

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // Values up to 0xFFFF are atoms, not strings, and cannot name a new class.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA) || !windowClass->lpszClassName ||
      reinterpret_cast<std::uintptr_t>(windowClass->lpszClassName) <= 0xFFFF || !*windowClass->lpszClassName)
    return 0;
  Guard guard(DisplayLock());
  Table& t = table();
  // Atoms run from 0xC000 to 0xFFFE; after that, and for a duplicate name, registration fails with
  // 0.
  if (t.classes.count(windowClass->lpszClassName) || t.nextAtom == 0xFFFF) return 0;
  const ATOM atom = t.nextAtom++;
  t.classes[windowClass->lpszClassName] = atom;
  return atom;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, LPVOID) {
  if (!className) return nullptr;
  Guard guard(DisplayLock());
  Table& t = table();
  const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(className);
  bool registered = false;
  if (value <= 0xFFFF) {  // a class given by its atom
    for (const auto& entry : t.classes) registered = registered || entry.second == value;
  } else {
    registered = t.classes.count(className) != 0;
  }
  if (!registered) return nullptr;
  // A WS_POPUP window starts hidden, any other visible; the parent, menu and extended style are
  // ignored.
  return Create(windowName, x, y, width, height, (style & WS_POPUP) == 0);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

HWND GetDesktopWindow() { return DesktopKey(); }

BOOL IsWindow(HWND window) {
  Guard guard(DisplayLock());
  return window == DesktopKey() || Find(window) ? TRUE : FALSE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  RECT screen;
  if (!GetWindowRect(window, &screen)) return FALSE;
  *rect = RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  Guard guard(DisplayLock());
  // With no monitors the desktop has no rectangle and the call fails.
  if (window == DesktopKey()) return DesktopRect(rect) ? TRUE : FALSE;
  Window* w = Find(window);
  if (!w) return FALSE;
  const WindowRecord& r = w->record;
  *rect = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  RECT screen;
  if (!point || !GetWindowRect(window, &screen)) return FALSE;
  point->x += screen.left;
  point->y += screen.top;
  return TRUE;
}

BOOL DestroyWindow(HWND window) {
  Guard guard(DisplayLock());
  auto it = table().windows.find(window);
  if (it == table().windows.end()) return FALSE;
  // The back end is told before the erase, while the record is still alive.
  if (DisplayBackend* backend = BackendLocked()) backend->destroy_window(backend, &it->second->record);
  table().windows.erase(it);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  return Place(window, x, y, width, height, true, true, 0);
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  // SWP_SHOWWINDOW wins when both show and hide flags are given.
  const int show = (flags & SWP_SHOWWINDOW) ? 1 : (flags & SWP_HIDEWINDOW) ? -1 : 0;
  return Place(window, x, y, width, height, !(flags & SWP_NOMOVE), !(flags & SWP_NOSIZE), show);
}

namespace winapi {

// Needs no registered class and always starts visible.
HWND CreateClientWindow(const char* title, int x, int y, int width, int height) {
  Guard guard(DisplayLock());
  return Create(title, x, y, width, height, true);
}

bool SetInputCallback(HWND window, DisplayInputFn fn, void* ctx) {
  Guard guard(DisplayLock());
  Window* w = Find(window);
  if (!w) return false;
  w->callback = fn;
  w->callbackCtx = ctx;
  return true;
}

bool PresentWindow(HWND window, const RECT& dirty, WindowDrawFn draw, void* ctx) {
  Guard guard(DisplayLock());
  Window* w = Find(window);
  if (!w) return false;
  WindowRecord& r = w->record;
  // draw runs under the lock, which is recursive, so it may call the window functions itself.
  if (draw) draw(ctx, r.pixels, r.pitch, r.width, r.height);
  // The window may have gone while draw ran (it may call the window functions).
  if (Find(window) != w) return false;
  // Example: dirty {-10, -10, 50, 50} on a 40x30 window clips to {0, 0, 40, 30}. A hidden window,
  // an empty clip or no back end still counts as success.
  const RECT clipped = detail::Intersect(dirty, RECT{0, 0, r.width, r.height});
  DisplayBackend* backend = BackendLocked();
  if (!r.visible || IsEmpty(clipped) || !backend) return true;
  return backend->present(backend, &r, clipped) >= 0;
}

bool ReadWindowBuffer(HWND window, std::uint32_t* xrgb, int pitch) {
  Guard guard(DisplayLock());
  Window* w = Find(window);
  // pitch is in bytes and must be at least the window's width times 4; height rows are copied.
  if (!w || !xrgb || pitch < w->record.pitch) return false;
  for (int y = 0; y < w->record.height; ++y)
    std::memcpy(reinterpret_cast<char*>(xrgb) + static_cast<std::size_t>(y) * pitch,
                reinterpret_cast<const char*>(w->record.pixels) + static_cast<std::size_t>(y) * w->record.pitch,
                w->record.pitch);
  return true;
}

namespace detail {

void DeliverInput(void*, const DisplayInput& input) {
  Guard guard(DisplayLock());
  Window* w = Find(input.window);
  // A move out of range is dropped entirely, without calling the callback.
  if (!w || (input.kind == kDisplayInputMoved && !ValidPosition(input.x, input.y))) return;
  if (input.kind == kDisplayInputMoved) {
    w->record.x = input.x;
    w->record.y = input.y;
  } else if (input.kind == kDisplayInputClosed) {
    // Marking closed keeps Place from showing the window again.
    w->record.closed = true;
    w->record.visible = false;
  }
  // The callback runs with the display lock held.
  if (w->callback) w->callback(w->callbackCtx, input);
}

}  // namespace detail

}  // namespace winapi
