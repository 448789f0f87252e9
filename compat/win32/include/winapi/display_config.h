// The display configuration strings of the null back end, parsed with bounds.
//   BRANTEL_MONITORS         WxH+X+Y[,WxH+X+Y...]  e.g. 1280x1024+0+0,1024x768+1280+0
//                            (offsets may be negative: 800x600-800+0), primary first
//   BRANTEL_DISPLAY_OPTIONS  comma-separated: driver=TEXT, description=TEXT,
//                            fourcc=UYVY (YV12 refused), fourcc=none, depth=24|32
#pragma once

#include <string>
#include <vector>

#include "winapi/display_backend.h"
#include "winapi/types.h"

namespace winapi {

constexpr int kMaxMonitors = 16;
constexpr int kMaxMonitorSide = 16384;
constexpr int kMaxMonitorOffset = 65536;
constexpr std::size_t kMaxDisplayOptionText = 255;

// False with a one-line reason in *error for a malformed layout (nothing is
// taken from it then).
bool ParseMonitorLayout(const char* text, std::vector<RECT>* monitors, std::string* error);

// Applies each well-formed entry to *options; a malformed entry is ignored
// with one line on the debugger output. Returns the number of entries ignored.
int ParseDisplayOptions(const char* text, DisplayOptions* options);

}  // namespace winapi
