// The display back end: what puts windows on a screen. One per process, chosen
// at first use of a window or monitor:
//   BRANTEL_DISPLAY=null|sdl  that back end; its refusal to start is an error
//                             (no window can be made; DisplayBackendError says why)
//   unset                     sdl when DISPLAY or WAYLAND_DISPLAY is set, then
//                             null; a refused sdl is noted once on the
//                             debugger output
// The sdl back end is a plugin (kSdlPluginFile) opened only when selected,
// from this library's directory, then the loader path.
//
// The platform layer serialises calls into a back end: every callback runs on
// the thread that called the platform function, with the window table locked.
// So a callback must not wait for a thread that may be waiting for that lock
// (the back end's own thread delivering input, for one), and calls the window
// functions only through the input function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "winapi/types.h"

// Input events, delivered by a back end to the platform's input function and
// from there to the window's callback.
constexpr int kDisplayInputButton = 0;  // a press of button (1 left, 2 middle, 3 right) at x, y (client)
constexpr int kDisplayInputWheel = 1;   // wheel steps (positive away from the user) at x, y (client)
constexpr int kDisplayInputMoved = 2;   // the client area moved to x, y (virtual desktop)
constexpr int kDisplayInputClosed = 3;  // the user closed the window; it stays a window until destroyed

struct DisplayInput {
  int kind;
  HWND window;
  int x, y, button, wheel;
};
using DisplayInputFn = void (*)(void* ctx, const DisplayInput& input);

// A monitor: its rectangle on the virtual desktop and a device name.
struct DisplayMonitor {
  RECT rect;
  char name[32];
};

// A window as back ends see it. The platform owns it and its storage; a back
// end reads it and keeps its own state in `native`.
struct WindowRecord {
  HWND handle;
  const char* title;
  int x, y;            // client origin on the virtual desktop
  int width, height;   // client size
  bool visible;        // false for hidden device windows and closed windows
  bool closed;         // the user closed it (input event)
  void* native;        // the back end's window, owned by the back end
  std::uint32_t* pixels;  // presentation buffer, XRGB8888, width x height
  int pitch;              // bytes per row of pixels
};

// control requests.
constexpr int kDisplayControlWindowChanged = 1;  // arg: WindowRecord* moved, resized, shown or hidden
constexpr int kDisplayControlInject = 2;         // arg: const DisplayInput* delivered as if from the user
constexpr int kDisplayControlLayout = 3;         // arg: const DisplayLayout* replaces the monitors
constexpr int kDisplayControlOptions = 4;        // arg: DisplayOptions* filled with what devices report

struct DisplayLayout {
  const RECT* monitors;  // primary first
  int count;
};

struct DisplayBackend {
  const char* name;      // "null", "sdl"
  std::size_t priv_size;  // bytes of private state the platform allocates, zero-filled
  void* priv;             // that state; set by the platform before preinit

  // Starts the back end. options: BRANTEL_DISPLAY_OPTIONS or null (read
  // during the call only). input: the platform's input function, to be called
  // with ctx on the back end's thread (for a back end without a thread: the
  // thread that asked for the event); it never calls into the back end.
  // Called once, before anything else; 0 starts; < 0 refuses, after writing
  // one line to the debugger output and releasing whatever it took (uninit
  // is not called then).
  int (*preinit)(DisplayBackend*, const char* options, DisplayInputFn input, void* ctx);
  // Writes up to max monitors into out (the caller's), primary first;
  // returns how many there are, which may be more than max.
  int (*query_monitors)(DisplayBackend*, DisplayMonitor* out, int max);
  // A new window (record filled, buffer black; the record stays at this
  // address until destroy_window). May set record->native, which the back
  // end owns. 0 made; < 0: the window is not made (nothing to release).
  int (*create_window)(DisplayBackend*, WindowRecord*);
  // The window goes away; releases record->native. The record is freed after.
  void (*destroy_window)(DisplayBackend*, WindowRecord*);
  // Shows the dirty rectangle (client coordinates, inside the client area) of
  // the presentation buffer. The buffer is read during the call only.
  // Called for visible windows only. < 0 on failure.
  int (*present)(DisplayBackend*, WindowRecord*, const RECT& dirty);
  // Reads what the screen shows in area (virtual desktop) into xrgb (rows of
  // pitch bytes); places outside every monitor read as 0. Null for back ends
  // that cannot read their screen. < 0 on bad arguments.
  int (*read_screen)(DisplayBackend*, const RECT& area, std::uint32_t* xrgb, int pitch);
  // One of the kDisplayControl requests; arg belongs to the caller and is
  // read or filled during the call only. 0 done; < 0 for a request the back
  // end does not serve or a bad argument.
  int (*control)(DisplayBackend*, int request, void* arg);
  // Stops the back end at process exit (from an atexit handler); releases
  // everything preinit took. No callback is called after it.
  void (*uninit)(DisplayBackend*);
};

// The plugin that holds the sdl back end, and its one C entry point, which
// returns the back end's table (a template the platform copies).
constexpr const char* kSdlPluginFile = "libbrantel-display-sdl.so";
constexpr const char* kSdlPluginEntry = "BrantelDisplaySdlBackend";
using DisplayBackendEntryFn = const DisplayBackend* (*)();

namespace winapi {

// What the display devices report and offer, from BRANTEL_DISPLAY_OPTIONS
// under the null back end (see display_config.h).
enum class DisplayFourcc { kYv12AndUyvy, kUyvyOnly, kNone };
struct DisplayOptions {
  std::string driver;       // device identifier's driver name
  std::string description;  // device identifier's description
  DisplayFourcc fourcc = DisplayFourcc::kYv12AndUyvy;
  int depth = 32;  // bits per pixel of the primary surfaces: 32 or 24
};

// The back end in use ("null", "sdl"), started if needed; "" when none
// could start.
std::string DisplayBackendName();
// Why no back end started ("" when one did).
std::string DisplayBackendError();

// The order of back ends to try for the given environment values (each may
// be null): BRANTEL_DISPLAY, DISPLAY, WAYLAND_DISPLAY. An unknown name gives
// an empty list.
struct DisplayChoice {
  const char* names[2];
  int count;
  bool explicitChoice;  // BRANTEL_DISPLAY named it: a refusal is an error
};
DisplayChoice ChooseDisplayBackends(const char* brantelDisplay, const char* display, const char* waylandDisplay);

// Through the back end's control and read_screen; false when there is no
// back end or it does not serve the request (only null serves them all).
bool SetDisplayLayout(const RECT* monitors, int count);
bool InjectDisplayInput(const DisplayInput& input);
bool GetDisplayOptions(DisplayOptions* options);
bool ReadScreen(const RECT& area, std::uint32_t* xrgb, int pitch);

}  // namespace winapi
