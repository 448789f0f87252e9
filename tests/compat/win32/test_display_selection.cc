// Choosing the display back end, and the configuration strings of the null
// back end. The back end is chosen once per process, so the cases that start
// one from the environment run in a fresh process each (a death-test child
// that exits 0 and prints what it saw).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "winapi/debug_output.h"
#include "winapi/display_backend.h"
#include "winapi/display_config.h"
#include "winapi/window.h"

namespace {

// The three environment inputs (BRANTEL_DISPLAY, DISPLAY and WAYLAND_DISPLAY), the back ends
// expected in order, and whether the choice was named explicitly.
struct ChoiceCase {
  const char* brantelDisplay;
  const char* display;
  const char* wayland;
  std::vector<std::string> names;
  bool explicitChoice;
};

// A named back end is tried alone. Names are case-sensitive: "SDL", like "vulkan", gives an empty
// list but still counts as explicit. When nothing is named and DISPLAY or WAYLAND_DISPLAY is set,
// sdl is tried before null.
TEST(DisplaySelection, OrderOfBackEndsToTry) {
  const ChoiceCase cases[] = {
      {"null", ":0", nullptr, {"null"}, true},
      {"sdl", nullptr, nullptr, {"sdl"}, true},
      {"SDL", nullptr, nullptr, {}, true},
      {"vulkan", ":0", nullptr, {}, true},
      {nullptr, ":0", nullptr, {"sdl", "null"}, false},
      {nullptr, nullptr, "wayland-0", {"sdl", "null"}, false},
      {"", "", "", {"null"}, false},
      {nullptr, nullptr, nullptr, {"null"}, false},
  };
  for (const ChoiceCase& c : cases) {
    winapi::DisplayChoice choice = winapi::ChooseDisplayBackends(c.brantelDisplay, c.display, c.wayland);
    std::vector<std::string> names(choice.names, choice.names + choice.count);
    EXPECT_EQ(names, c.names) << (c.brantelDisplay ? c.brantelDisplay : "(unset)");
    EXPECT_EQ(choice.explicitChoice, c.explicitChoice);
  }
}

// Sets the environment, runs body in a fresh process and matches what it
// prints (debugger output included) against pattern.
template <typename Body>
void InFreshProcess(const std::vector<std::pair<const char*, const char*>>& env, Body body, const char* pattern) {
  // With the threadsafe style the child runs in a freshly started process, so the back end already
  // chosen in the parent does not carry over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (const auto& [name, value] : env) value ? setenv(name, value, 1) : unsetenv(name);
        winapi::CapturedDebugOutput debug;
        std::string seen = body();
        std::fprintf(stderr, "%s|debug:%s|end", seen.c_str(), debug.Text().c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), pattern);
}

// Creating a window triggers the back end choice. The result reports whether a window was made,
// which back end was used and its error text.
std::string TryWindow() {
  HWND w = winapi::CreateClientWindow("probe", 0, 0, 8, 8);
  return std::string(w ? "window" : "no window") + " backend:" + winapi::DisplayBackendName() +
         " error:" + winapi::DisplayBackendError();
}

// No back end starts, its name is empty, and both the error and the single debug line mention sdl.
TEST(DisplaySelection, SdlNamedWithoutPluginOrDisplayIsOneClearError) {
  // Without a display the plugin, if built, refuses too.
  InFreshProcess({{"BRANTEL_DISPLAY", "sdl"}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr},
                  {"BRANTEL_SDL_DRIVER", nullptr}},
                 TryWindow, "^no window backend: error:display: [^\n]*sdl[^\n]*\\|debug:display: [^\n]*sdl[^\n]*\n\\|end$");
}

TEST(DisplaySelection, UnknownNameIsAnError) {
  InFreshProcess({{"BRANTEL_DISPLAY", "framebuffer"}}, TryWindow,
                 "^no window backend: error:display: BRANTEL_DISPLAY=framebuffer names no display back end "
                 "\\(null or sdl\\)\\|debug:display: BRANTEL_DISPLAY=framebuffer[^\n]*\n\\|end$");
}

// With DISPLAY set, sdl is tried first and fails, then null is used. One debug line records the
// fall-back.
TEST(DisplaySelection, UnsetFallsBackToNullWithOneNote) {
  InFreshProcess({{"BRANTEL_DISPLAY", nullptr}, {"DISPLAY", ":9999"}, {"BRANTEL_MONITORS", nullptr}}, TryWindow,
                 "^window backend:null error:\\|debug:display: [^\n]*sdl[^\n]*\n\\|end$");
}

// The second monitor lies to the left, at -640..0, yet the desktop reports 0, 800 and 600: the
// first monitor's rectangle, not the union of both.
TEST(DisplaySelection, NullUsesTheMonitorsOfTheEnvironment) {
  InFreshProcess({{"BRANTEL_DISPLAY", "null"}, {"BRANTEL_MONITORS", "800x600+0+0,640x480-640+0"}},
                 [] {
                   RECT r{};
                   GetWindowRect(GetDesktopWindow(), &r);
                   return std::to_string(r.left) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
                 },
                 "^0,800,600\\|debug:\\|end$");
}

// A single bad entry refuses the whole layout, and the null back end then fails to start.
TEST(DisplaySelection, NullRefusesAMalformedMonitorLayout) {
  InFreshProcess({{"BRANTEL_DISPLAY", "null"}, {"BRANTEL_MONITORS", "800x600+0+0,wide"}}, TryWindow,
                 "^no window backend: error:display: the null back end refused to start\\|"
                 "debug:display: BRANTEL_MONITORS: bad monitor 'wide'[^\n]*\n\\|end$");
}

// fourcc=none is printed as 2, the integer value of kNone, and the depth is 24.
TEST(DisplaySelection, OptionsOfTheEnvironmentAreWhatDevicesReport) {
  InFreshProcess({{"BRANTEL_DISPLAY", "null"},
                  {"BRANTEL_DISPLAY_OPTIONS", "driver=sis.dll,description=SiS 661 Display,fourcc=none,depth=24"}},
                 [] {
                   winapi::DisplayOptions o;
                   if (!winapi::GetDisplayOptions(&o)) return std::string("failed");
                   return o.driver + "/" + o.description + "/" + std::to_string(static_cast<int>(o.fourcc)) + "/" +
                          std::to_string(o.depth);
                 },
                 "^sis.dll/SiS 661 Display/2/24\\|debug:\\|end$");
}

struct LayoutCase {
  const char* text;
  std::vector<RECT> monitors;  // empty: refused
};

// Each monitor is WxH followed by signed X and Y offsets, and monitors are separated by commas.
// For example, "16384x1+65536+0" gives left 65536 and right 65536 + 16384 = 81920. A width of
// 16384 and an offset of 65536 are accepted, while 16385, 65537, a zero width and seventeen
// monitors are refused.
TEST(DisplayConfig, MonitorLayouts) {
  const LayoutCase cases[] = {
      {"1280x1024+0+0,1024x768+1280+0", {RECT{0, 0, 1280, 1024}, RECT{1280, 0, 2304, 768}}},
      {"1920x1080+0+0", {RECT{0, 0, 1920, 1080}}},
      {"800x600-800+0,640x480+0-480", {RECT{-800, 0, 0, 600}, RECT{0, -480, 640, 0}}},
      {"16384x1+65536+0", {RECT{65536, 0, 81920, 1}}},
      {"", {}},
      {"1280x1024", {}},
      {"1280x1024+0", {}},
      {"1280x1024+0+0,", {}},
      {"0x10+0+0", {}},
      {"16385x10+0+0", {}},
      {"10x10+65537+0", {}},
      {"10x10+0+0 ", {}},
      {"10X10+0+0", {}},
      {"99999999999999999999x10+0+0", {}},
      {"10x10++0+0", {}},
      {"1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,"
       "1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0,1x1+0+0",
       {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The vector is pre-filled with one entry, which shows that a refused parse leaves it
    // untouched.
    std::vector<RECT> monitors{RECT{1, 1, 2, 2}};
    std::string error;
    const bool ok = winapi::ParseMonitorLayout(c.text, &monitors, &error);
    EXPECT_EQ(ok, !c.monitors.empty());
    if (!ok) {
      EXPECT_EQ(error.find("display: BRANTEL_MONITORS: bad monitor"), 0u) << error;
      EXPECT_EQ(monitors.size(), 1u) << "nothing taken from a refused layout";
      continue;
    }
    ASSERT_EQ(monitors.size(), c.monitors.size());
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      EXPECT_EQ(monitors[i].left, c.monitors[i].left);
      EXPECT_EQ(monitors[i].top, c.monitors[i].top);
      EXPECT_EQ(monitors[i].right, c.monitors[i].right);
      EXPECT_EQ(monitors[i].bottom, c.monitors[i].bottom);
    }
  }
}

// ignored is both the expected return value and the number of debug lines.
struct OptionsCase {
  const char* text;
  const char* driver;
  const char* description;
  winapi::DisplayFourcc fourcc;
  int depth;
  int ignored;
};

// The driver and description start as "d" and "t" so that changes are visible, and fourcc and
// depth keep their defaults. In the fourth-from-last case, YV12, depth 16, the unknown colour key
// and the bare driver are each ignored, making 4. Lowercase uyvy is ignored, an empty entry is
// skipped silently, and "driver=" sets an empty driver. A value longer than kMaxDisplayOptionText
// is ignored.
TEST(DisplayConfig, DisplayOptions) {
  using F = winapi::DisplayFourcc;
  const std::string longValue = "driver=" + std::string(winapi::kMaxDisplayOptionText + 1, 'x');
  const OptionsCase cases[] = {
      {"", "d", "t", F::kYv12AndUyvy, 32, 0},
      {"driver=intel.dll,description=Intel 82865G", "intel.dll", "Intel 82865G", F::kYv12AndUyvy, 32, 0},
      {"fourcc=UYVY", "d", "t", F::kUyvyOnly, 32, 0},
      {"fourcc=none,depth=24", "d", "t", F::kNone, 24, 0},
      {"depth=32,,driver=", "", "t", F::kYv12AndUyvy, 32, 0},
      {"fourcc=YV12,depth=16,colour=red,driver", "d", "t", F::kYv12AndUyvy, 32, 4},
      {"fourcc=uyvy,depth=24", "d", "t", F::kYv12AndUyvy, 24, 1},
      {longValue.c_str(), "d", "t", F::kYv12AndUyvy, 32, 1},
  };
  for (const OptionsCase& c : cases) {
    // Only the first 60 characters are used, so the long-value case gives a short failure label.
    SCOPED_TRACE(std::string(c.text).substr(0, 60));
    winapi::DisplayOptions o;
    o.driver = "d";
    o.description = "t";
    winapi::CapturedDebugOutput debug;
    EXPECT_EQ(winapi::ParseDisplayOptions(c.text, &o), c.ignored);
    EXPECT_EQ(o.driver, c.driver);
    EXPECT_EQ(o.description, c.description);
    EXPECT_EQ(o.fourcc, c.fourcc);
    EXPECT_EQ(o.depth, c.depth);
    const std::string text = debug.Text();
    EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')), c.ignored) << text;
  }
}

}  // namespace
