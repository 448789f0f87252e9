/*
 * Chooses and starts one display back end at the first call that needs it, then serves every later
 * query through it under one recursive lock. ChooseDisplayBackends turns BRANTEL_DISPLAY, DISPLAY
 * and WAYLAND_DISPLAY into an ordered list of candidates. BackendLocked tries each candidate with
 * Start, which copies the back end's function table, allocates a zeroed private block and calls
 * preinit. The first success is kept for the rest of the process and torn down by an atexit
 * handler. If every candidate fails, the reason stays in the selection's error. The public
 * functions take DisplayLock and forward to the back end's control or read_screen entries.
 */
#include "winapi/display_backend.h"

#include <dlfcn.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <new>

#include "config_entries.h"
#include "display_state.h"
#include "winapi/debug_output.h"
#include "winapi/lazy_library.h"

namespace winapi {

namespace {

struct Selection {
  bool chosen = false;
  DisplayBackend* backend = nullptr;  // lives to the end of the process
  std::string error;
};

Selection& selection() {
  static auto* s = new Selection;
  return *s;
}

void UninitAtExit() {
  std::lock_guard<std::recursive_mutex> guard(detail::DisplayLock());
  Selection& s = selection();
  // The pointer is cleared after teardown, so a later BackendLocked sees no back end rather than a
  // freed one.
  if (!s.backend) return;
  if (s.backend->uninit) s.backend->uninit(s.backend);
  ::operator delete(s.backend->priv);
  delete s.backend;
  s.backend = nullptr;
}

// The table of a back end by name: null is built in, sdl comes from its
// plugin. Null with a reason in *error when it cannot be had.
const DisplayBackend* FindTable(const char* name, std::string* error) {
  if (std::strcmp(name, "null") == 0) return &detail::NullDisplayBackend();
  // Any name other than null loads the plugin. With no first directory, it is looked for next to
  // the module that holds FindTable, then on the loader's default path.
  void* plugin = OpenLibrary(kSdlPluginFile, "", reinterpret_cast<const void*>(&FindTable));
  if (!plugin) {
    const char* why = dlerror();
    *error = std::string("display: cannot load ") + kSdlPluginFile + " for the sdl back end" +
             (why ? std::string(" (") + why + ")" : std::string());
    return nullptr;
  }
  auto entry = reinterpret_cast<DisplayBackendEntryFn>(dlsym(plugin, kSdlPluginEntry));
  const DisplayBackend* table = entry ? entry() : nullptr;
  if (!table) {
    *error = std::string("display: ") + kSdlPluginFile + " has no back end entry " + kSdlPluginEntry;
    // The plugin is closed only when no table came out of it, because a returned table points into
    // the plugin's memory.
    dlclose(plugin);
  }
  return table;  // the plugin stays loaded with its table
}

// A running copy of the table with its private state, or null with the
// reason in *error; *reported tells whether the back end wrote it already.
DisplayBackend* Start(const char* name, std::string* error, bool* reported) {
  *reported = false;
  const DisplayBackend* table = FindTable(name, error);
  if (!table) return nullptr;
  auto* backend = new DisplayBackend(*table);
  // A zero priv_size leaves priv null; otherwise the block is zeroed before preinit runs.
  backend->priv = backend->priv_size ? ::operator new(backend->priv_size) : nullptr;
  if (backend->priv) std::memset(backend->priv, 0, backend->priv_size);
  // A negative result from preinit counts as a refusal. The back end is taken to have logged its
  // own reason, so reported suppresses a second message from the caller.
  if (backend->preinit(backend, std::getenv("BRANTEL_DISPLAY_OPTIONS"), &detail::DeliverInput, nullptr) < 0) {
    *error = std::string("display: the ") + name + " back end refused to start";
    *reported = true;
    ::operator delete(backend->priv);
    delete backend;
    return nullptr;
  }
  return backend;
}

}  // namespace

DisplayChoice ChooseDisplayBackends(const char* brantelDisplay, const char* display, const char* waylandDisplay) {
  // Example: with BRANTEL_DISPLAY unset and DISPLAY=:0, the names are {sdl, null} with count 2.
  // With nothing set, the list is {null}. BRANTEL_DISPLAY=sdl gives {sdl} with no fallback, and an
  // unknown value gives count 0.
  DisplayChoice choice{{nullptr, nullptr}, 0, false};
  if (brantelDisplay && *brantelDisplay) {
    choice.explicitChoice = true;
    for (const char* name : {"null", "sdl"})
      if (std::strcmp(brantelDisplay, name) == 0) choice.names[choice.count++] = name;
    return choice;
  }
  if ((display && *display) || (waylandDisplay && *waylandDisplay)) choice.names[choice.count++] = "sdl";
  choice.names[choice.count++] = "null";
  return choice;
}

namespace detail {

std::recursive_mutex& DisplayLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

DisplayBackend* BackendLocked() {
  Selection& s = selection();
  if (s.chosen) return s.backend;
  // chosen is set before any attempt, so selection runs at most once per process even when every
  // candidate fails; later calls return the cached result.
  s.chosen = true;
  const char* wanted = std::getenv("BRANTEL_DISPLAY");
  DisplayChoice choice = ChooseDisplayBackends(wanted, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (choice.count == 0) {
    s.error = "display: BRANTEL_DISPLAY=" + detail::Shown(wanted) + " names no display back end (null or sdl)";
  }
  bool reported = false;
  for (int i = 0; i < choice.count; ++i) {
    s.backend = Start(choice.names[i], &s.error, &reported);
    if (s.backend) break;
    // The fallback notice is printed only when another candidate remains and the failed back end
    // did not already report its reason.
    if (i + 1 < choice.count && !reported)
      OutputDebugStringA((s.error + "; using the " + choice.names[i + 1] + " back end\n").c_str());
  }
  if (s.backend) {
    s.error.clear();
    // Registered only after a back end starts; it is registered at most once, because chosen
    // blocks a second selection.
    std::atexit(UninitAtExit);
  } else if (!reported) {
    OutputDebugStringA((s.error + "\n").c_str());
  }
  return s.backend;
}

std::vector<DisplayMonitor> MonitorsLocked() {
  std::vector<DisplayMonitor> monitors;
  DisplayBackend* b = BackendLocked();
  if (!b) return monitors;
  // Starts with sixteen slots. query_monitors returns the full count, so a larger n causes one
  // resize and a second query.
  monitors.resize(16);
  int n = b->query_monitors(b, monitors.data(), static_cast<int>(monitors.size()));
  if (n > static_cast<int>(monitors.size())) {
    monitors.resize(n);
    n = b->query_monitors(b, monitors.data(), n);
  }
  // A negative count means no monitors. Clamping to the buffer size covers a count that grew
  // between the two queries.
  monitors.resize(n < 0 ? 0 : std::min<std::size_t>(n, monitors.size()));
  return monitors;
}

}  // namespace detail

std::string DisplayBackendName() {
  std::lock_guard<std::recursive_mutex> guard(detail::DisplayLock());
  DisplayBackend* b = detail::BackendLocked();
  // Empty when no back end started; DisplayBackendError then gives the reason.
  return b ? b->name : "";
}

std::string DisplayBackendError() {
  std::lock_guard<std::recursive_mutex> guard(detail::DisplayLock());
  detail::BackendLocked();
  return selection().error;
}

namespace {

bool Control(int request, void* arg) {
  std::lock_guard<std::recursive_mutex> guard(detail::DisplayLock());
  DisplayBackend* b = detail::BackendLocked();
  return b && b->control(b, request, arg) >= 0;
}

}  // namespace

bool SetDisplayLayout(const RECT* monitors, int count) {
  DisplayLayout layout{monitors, count};
  return Control(kDisplayControlLayout, &layout);
}

bool InjectDisplayInput(const DisplayInput& input) {
  // The copy gives the control call a non-const object without exposing the caller's input.
  DisplayInput copy = input;
  return Control(kDisplayControlInject, &copy);
}

bool GetDisplayOptions(DisplayOptions* options) { return options && Control(kDisplayControlOptions, options); }

bool ReadScreen(const RECT& area, std::uint32_t* xrgb, int pitch) {
  std::lock_guard<std::recursive_mutex> guard(detail::DisplayLock());
  DisplayBackend* b = detail::BackendLocked();
  // read_screen may be absent from a table, in which case this returns false.
  return b && b->read_screen && b->read_screen(b, area, xrgb, pitch) >= 0;
}

}  // namespace winapi
