// What the null back end's screen shows after presents, checked with
// read_screen against a small model: a window's client pixels land on every
// monitor they overlap, and nowhere else.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "null_display_fixture.h"

namespace {

using winapi_test::NullDisplayTest;
using NullScreen = NullDisplayTest;

// Rectangles are half-open: right and bottom are excluded.
bool OnAnyMonitor(const std::vector<RECT>& monitors, int x, int y) {
  for (const RECT& m : monitors)
    if (x >= m.left && x < m.right && y >= m.top && y < m.bottom) return true;
  return false;
}

// The screen over area after a black layout and one present of the pattern
// window at (wx, wy) of w x h, dirty rectangle in client coordinates.
std::vector<std::uint32_t> Model(const std::vector<RECT>& monitors, const RECT& area, int wx, int wy, int w, int h,
                                 const RECT& dirty) {
  std::vector<std::uint32_t> screen;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const int cx = x - wx, cy = y - wy;
      // A pixel shows the pattern only if it is in the client area, in the dirty rectangle and on
      // a monitor. This clips a dirty rectangle larger than the client area to the client area.
      const bool shown = cx >= 0 && cx < w && cy >= 0 && cy < h && cx >= dirty.left && cx < dirty.right &&
                         cy >= dirty.top && cy < dirty.bottom && OnAnyMonitor(monitors, x, y);
      // Pixels are pushed row by row from the top left, the order Screen reads them back in.
      screen.push_back(shown ? NullDisplayTest::Pattern(cx, cy) : 0);
    }
  }
  return screen;
}

struct PresentCase {
  const char* name;
  // As with Window, right and bottom hold the width and height.
  RECT window;  // left, top, width, height
  RECT dirty;   // client coordinates
  // Half-open, in virtual desktop coordinates, and read back row by row.
  RECT area;    // read back, virtual desktop
};

// Layout: 1280x1024+0+0, 1024x768+1280+0.
TEST_F(NullScreen, PresentPutsEachPartOfAWindowOnItsMonitor) {
  // Worked example for "straddling both and below the second": the client spans x 1230..1330 and y
  // 740..800. Columns below 1280 fall on the primary, and columns from 1280 only down to y 768
  // fall on the second. The rest lies on no monitor and stays black.
  const PresentCase cases[] = {
      {"inside the primary", {40, 30, 64, 48}, {0, 0, 64, 48}, {20, 20, 130, 100}},
      {"inside the second", {1500, 10, 50, 40}, {0, 0, 50, 40}, {1480, 0, 1580, 60}},
      {"straddling both and below the second", {1230, 740, 100, 60}, {0, 0, 100, 60}, {1200, 720, 1360, 820}},
      {"dirty part only", {1230, 740, 100, 60}, {30, 10, 80, 50}, {1200, 720, 1360, 820}},
      {"dirty larger than the client area", {10, 10, 20, 20}, {-5, -5, 100, 100}, {0, 0, 40, 40}},
      {"partly left of every monitor", {-30, 500, 60, 20}, {0, 0, 60, 20}, {-40, 490, 40, 530}},
      {"on no monitor", {1700, 900, 40, 40}, {0, 0, 40, 40}, {1690, 890, 1750, 950}},
  };
  for (const PresentCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh black layout, so earlier presents leave no pixels.
    Layout(TwoMonitors());
    HWND w = Window(c.window.left, c.window.top, c.window.right, c.window.bottom);
    ASSERT_TRUE(DrawPattern(w, c.dirty));
    EXPECT_EQ(Screen(c.area), Model(TwoMonitors(), c.area, c.window.left, c.window.top, c.window.right,
                                    c.window.bottom, c.dirty));
    // Each case destroys its window, so none are left behind.
    ASSERT_TRUE(DestroyWindow(w));
  }
}

TEST_F(NullScreen, AMovedWindowPresentsAtItsNewPlace) {
  Layout(TwoMonitors());
  HWND w = Window(100, 100, 30, 20);
  ASSERT_TRUE(MoveWindow(w, 1270, 100, 30, 20, TRUE));
  ASSERT_TRUE(DrawPattern(w, RECT{0, 0, 30, 20}));
  const RECT area{1260, 90, 1310, 130};
  EXPECT_EQ(Screen(area), Model(TwoMonitors(), area, 1270, 100, 30, 20, RECT{0, 0, 30, 20}));
  // The old place stays black: only the new position was presented.
  EXPECT_EQ(Screen(RECT{100, 100, 130, 120}), std::vector<std::uint32_t>(30 * 20, 0));
}

TEST_F(NullScreen, HiddenWindowsFillTheirBufferButShowNothing) {
  Layout(TwoMonitors());
  HWND hidden = Window(10, 10, 20, 20);
  // NOMOVE and NOSIZE mean only the visibility changes.
  ASSERT_TRUE(SetWindowPos(hidden, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW));
  ASSERT_TRUE(DrawPattern(hidden, RECT{0, 0, 20, 20}));
  EXPECT_EQ(Screen(RECT{10, 10, 30, 30}), std::vector<std::uint32_t>(20 * 20, 0));
  std::vector<std::uint32_t> buffer(20 * 20);
  // The pitch is 80 bytes, which is 20 pixels of 4 bytes; index 21 is row 1, column 1.
  ASSERT_TRUE(winapi::ReadWindowBuffer(hidden, buffer.data(), 80));
  EXPECT_EQ(buffer[21], Pattern(1, 1));
  ASSERT_TRUE(SetWindowPos(hidden, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
  // After the window is shown, a fresh present puts it on screen as the model predicts.
  ASSERT_TRUE(DrawPattern(hidden, RECT{0, 0, 20, 20}));
  EXPECT_EQ(Screen(RECT{10, 10, 30, 30}), Model(TwoMonitors(), RECT{10, 10, 30, 30}, 10, 10, 20, 20,
                                                RECT{0, 0, 20, 20}));
}

TEST_F(NullScreen, PopUpDeviceWindowsAreHidden) {
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = DefWindowProcA;
  c.lpszClassName = "Null Screen Device Class";
  ASSERT_NE(RegisterClassExA(&c), 0);
  // A WS_POPUP window of a class registered here. The fixture's Window helper is not used.
  HWND device = CreateWindowExA(0, c.lpszClassName, "_", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                                nullptr);
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(DrawPattern(device, RECT{0, 0, 64, 64}));
  // Even after a present, nothing reaches the screen.
  EXPECT_EQ(Screen(RECT{0, 0, 64, 64}), std::vector<std::uint32_t>(64 * 64, 0));
  EXPECT_TRUE(DestroyWindow(device));
}

TEST_F(NullScreen, ReadScreenRefusesBadAreasAndPitches) {
  std::vector<std::uint32_t> pixels(16);
  // A pitch of 12 bytes is shorter than a 4-pixel row of 16 bytes.
  EXPECT_FALSE(winapi::ReadScreen(RECT{0, 0, 4, 4}, pixels.data(), 12));
  // Left equals right, so the area has no width.
  EXPECT_FALSE(winapi::ReadScreen(RECT{4, 4, 4, 8}, pixels.data(), 16));
  EXPECT_FALSE(winapi::ReadScreen(RECT{0, 0, 4, 4}, nullptr, 16));
  EXPECT_TRUE(winapi::ReadScreen(RECT{0, 0, 4, 4}, pixels.data(), 16));
}

}  // namespace
