// Windows: a process-wide table of window records keyed by HWND. A handle is
// only a key, never dereferenced: a destroyed or made-up value is simply not
// a window, and keys are never reused. A window has no frame, so its window
// rectangle is its client rectangle placed on the virtual desktop. Each
// window holds an XRGB8888 presentation buffer of its client size, which the
// display back end shows on the monitors the window overlaps.
//
// There is no message queue: the window procedure of a class is stored but
// never called; input reaches a program through winapi::SetInputCallback.
// All functions are thread-safe (one lock for the table and the back end).
#pragma once

#include <cstdint>

#include "winapi/display_backend.h"
#include "winapi/types.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = WORD;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct HMENU__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
using HMENU = HMENU__*;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;

struct WNDCLASSEXA {
  UINT cbSize;  // sizeof(WNDCLASSEXA), else the registration fails
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

constexpr UINT CS_CLASSDC = 0x0040;
// The one style that matters: a pop-up window is a hidden device window.
constexpr DWORD WS_POPUP = 0x80000000u;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
// Registers a class by name (case-insensitive); returns its atom, or 0 when
// the record is malformed or the class exists already.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);

// Creates a window of a registered class (named, or by its atom) with its
// client area at x, y (virtual desktop) of width x height. Styles are ignored
// except WS_POPUP, which makes a hidden device window; others are visible.
// Parent, menu, instance and parameter are ignored. Null when the class is
// unknown, a size or position is out of bounds (winapi::kMaxWindowSide,
// winapi::kMaxWindowPosition), or no display back end starts.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// Does nothing and returns 0: no window receives messages here.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The desktop: a pseudo-window with the primary monitor's rectangle. It
// cannot be moved or destroyed.
HWND GetDesktopWindow();

BOOL IsWindow(HWND window);
// (0, 0, width, height).
BOOL GetClientRect(HWND window, RECT* rect);
// The client area on the virtual desktop (there is no frame).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
// Removes the window from the table; its handle is no window afterwards.
BOOL DestroyWindow(HWND window);
// Moves the client area to x, y and resizes it; the presentation buffer is
// replaced by a black one when the size changes. Out of bounds: FALSE, and
// nothing changes.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// As MoveWindow, with SWP_NOMOVE / SWP_NOSIZE keeping position / size and
// SWP_SHOWWINDOW / SWP_HIDEWINDOW changing visibility; z-order is ignored.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
}  // extern "C"

namespace winapi {

// Largest client size accepted, per side, and farthest client origin from
// the desktop's origin, per axis (so that rectangles cannot overflow).
constexpr int kMaxWindowSide = 16384;
constexpr int kMaxWindowPosition = 1 << 20;

// A visible window whose client area is at x, y (virtual desktop), without a
// class. Null on a size or position out of bounds or when no display back end
// starts.
HWND CreateClientWindow(const char* title, int x, int y, int width, int height);

// The function that receives the window's input events (DisplayInput), on
// the back end's thread, with the window table locked (it may call the
// window functions; it must not wait for another thread that does). After
// DestroyWindow or a change of callback returns, the old one is not called.
// Null stops delivery. False for an unknown window.
bool SetInputCallback(HWND window, DisplayInputFn fn, void* ctx);

// Lets draw fill the window's presentation buffer (XRGB8888, client size,
// pitch in bytes), then presents the dirty rectangle (client coordinates,
// clipped to the client area) unless the window is hidden or closed. draw
// runs with the window table locked; without one the buffer is presented as
// it is. False for an unknown window or a failed present.
using WindowDrawFn = void (*)(void* ctx, std::uint32_t* pixels, int pitch, int width, int height);
bool PresentWindow(HWND window, const RECT& dirty, WindowDrawFn draw, void* ctx);

// Tests: copies the presentation buffer into xrgb (rows of pitch bytes, at
// least client size). False for an unknown window.
bool ReadWindowBuffer(HWND window, std::uint32_t* xrgb, int pitch);

}  // namespace winapi
