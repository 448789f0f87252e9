// Monitors of the null back end: which monitor holds a window, what
// GetMonitorInfoA and GetSystemMetrics answer, for one and two monitors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "null_display_fixture.h"
#include "winapi/display_config.h"
#include "winapi/monitor.h"

namespace {

using winapi_test::NullDisplayTest;
using Monitors = NullDisplayTest;

// Monitor handles are small integers: 1 for the first monitor in the layout, 2 for the second, and
// 0 for a null handle.
HMONITOR Monitor(int index) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index)); }

struct RoutingCase {
  const char* name;
  // As with Window, right and bottom hold the width and height.
  RECT window;  // left, top, width, height
  int onNull, onPrimary, onNearest;  // expected monitor per flag, 0 = none
};

// Layout: 1280x1024+0+0, 1024x768+1280+0.
TEST_F(Monitors, WindowGoesToTheMonitorWithTheLargestShare) {
  Layout(TwoMonitors());
  // Worked example for "below the second": x 1250..1350 and y 700..1100 overlap the primary by 30
  // x 324 = 9720 pixels and the second by 70 x 68 = 4760, so monitor 1 wins. The bare rectangle
  // lies mostly right of 1280, which would have given 2. Equal shares of 100 columns each go to
  // the first monitor.
  const RoutingCase cases[] = {
      {"inside the primary", {100, 100, 640, 480}, 1, 1, 1},
      {"inside the second", {1400, 100, 640, 480}, 2, 2, 2},
      {"straddling, more on the second", {1180, 0, 400, 300}, 2, 2, 2},
      {"straddling, more on the primary", {980, 0, 400, 300}, 1, 1, 1},
      {"straddling, equal shares: the first", {1180, 0, 200, 300}, 1, 1, 1},
      {"below the second: only shares on monitors count", {1250, 700, 100, 400}, 1, 1, 1},
      {"below the second, on no monitor", {1600, 900, 100, 100}, 0, 1, 2},
      {"left of the primary, on no monitor", {-500, 100, 100, 100}, 0, 1, 1},
      {"far right, on no monitor", {5000, 0, 100, 100}, 0, 1, 2},
      {"no area, origin on the second", {1500, 50, 0, 0}, 2, 2, 2},
  };
  for (const RoutingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Window takes x, y, width and height, so right and bottom are passed as sizes.
    HWND w = Window(c.window.left, c.window.top, c.window.right, c.window.bottom);
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), Monitor(c.onNull));
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTOPRIMARY), Monitor(c.onPrimary));
    // Only a window on no monitor distinguishes the three flags: DEFAULTTONULL gives none,
    // DEFAULTTOPRIMARY gives 1, and DEFAULTTONEAREST gives whichever monitor the table lists.
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), Monitor(c.onNearest));
  }
}

TEST_F(Monitors, MovingAWindowAcrossMonitorsChangesItsMonitor) {
  Layout(TwoMonitors());
  HWND w = Window(0, 0, 300, 200);
  const struct {
    int x;
    int monitor;
  } steps[] = {{0, 1}, {1100, 1}, {1131, 2}, {1900, 2}, {2400, 0}, {-299, 1}, {-300, 0}};
  for (const auto& step : steps) {
    ASSERT_TRUE(MoveWindow(w, step.x, 100, 300, 200, TRUE));
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), Monitor(step.monitor)) << "x = " << step.x;
  }
}

struct LayoutCase {
  const char* name;
  std::vector<RECT> monitors;
  // The size of the primary monitor, which SM_CXSCREEN and SM_CYSCREEN report.
  int width, height;  // of the primary
};

TEST_F(Monitors, InfoAndMetricsForOneAndTwoMonitors) {
  const LayoutCase cases[] = {
      {"one", {RECT{0, 0, 1920, 1080}}, 1920, 1080},
      {"two", TwoMonitors(), 1280, 1024},
      {"primary not at the origin", {RECT{-800, 0, 0, 600}, RECT{0, 0, 1024, 768}}, 800, 600},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Layout(c.monitors);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
    // An unknown metric index answers 0.
    EXPECT_EQ(GetSystemMetrics(42), 0);
    for (std::size_t i = 0; i < c.monitors.size(); ++i) {
      MONITORINFOEXA info{};
      info.cbSize = sizeof info;
      ASSERT_TRUE(GetMonitorInfoA(Monitor(static_cast<int>(i) + 1), &info));
      EXPECT_EQ(std::memcmp(&info.rcMonitor, &c.monitors[i], sizeof(RECT)), 0);
      // The work area equals the monitor rectangle, so nothing is reserved.
      EXPECT_EQ(std::memcmp(&info.rcWork, &c.monitors[i], sizeof(RECT)), 0);
      EXPECT_EQ(info.dwFlags, i == 0 ? MONITORINFOF_PRIMARY : 0u);
      // Device names count from 1 in layout order.
      EXPECT_EQ(std::string(info.szDevice), "\\\\.\\DISPLAY" + std::to_string(i + 1));
      MONITORINFO plain{};
      plain.cbSize = sizeof plain;
      // The smaller MONITORINFO record is also accepted. It has no device name.
      EXPECT_TRUE(GetMonitorInfoA(Monitor(static_cast<int>(i) + 1), &plain));
    }
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Handle 0 and the handle one past the last monitor are refused.
    EXPECT_FALSE(GetMonitorInfoA(Monitor(0), &info));
    EXPECT_FALSE(GetMonitorInfoA(Monitor(static_cast<int>(c.monitors.size()) + 1), &info));
    // A cbSize that matches neither record is refused.
    info.cbSize = sizeof info + 1;
    EXPECT_FALSE(GetMonitorInfoA(Monitor(1), &info));
    EXPECT_FALSE(GetMonitorInfoA(Monitor(1), nullptr));
  }
}

TEST_F(Monitors, LayoutsOutsideTheBoundsAreRefused) {
  // In order: no monitors, zero width, negative height, a side over kMaxMonitorSide, an offset
  // over kMaxMonitorOffset, a span that overflows int, and one monitor too many.
  const std::vector<std::vector<RECT>> bad = {
      {},
      {RECT{0, 0, 0, 100}},
      {RECT{0, 0, 100, -5}},
      {RECT{0, 0, winapi::kMaxMonitorSide + 1, 100}},
      {RECT{winapi::kMaxMonitorOffset + 1, 0, winapi::kMaxMonitorOffset + 101, 100}},
      {RECT{-0x7FFFFFFF, 0, 0x7FFFFFFF, 100}},
      std::vector<RECT>(winapi::kMaxMonitors + 1, RECT{0, 0, 10, 10}),
  };
  // A valid layout is set first, so the final check can show that the refused layouts leave it
  // unchanged.
  Layout(TwoMonitors());
  for (const auto& monitors : bad) {
    EXPECT_FALSE(winapi::SetDisplayLayout(monitors.data(), static_cast<int>(monitors.size())));
  }
  // A null array with a nonzero count is refused.
  EXPECT_FALSE(winapi::SetDisplayLayout(nullptr, 1));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280) << "a refused layout changes nothing";
}

}  // namespace
