// The window table: handles as keys, classes, geometry and the desktop.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "null_display_fixture.h"
#include "winapi/module.h"
#include "winapi/monitor.h"
#include "winapi/window.h"

namespace {

using winapi_test::NullDisplayTest;
using WindowTable = NullDisplayTest;

// RECT has no equality operator, so the fields are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Every call that takes a window refuses a handle that is not one.
void ExpectNoWindow(HWND w) {
  // Sentinel values show that a refused call leaves its outputs untouched.
  RECT r{1, 2, 3, 4};
  POINT p{5, 6};
  std::uint32_t pixel = 0;
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(GetClientRect(w, &r));
  EXPECT_FALSE(GetWindowRect(w, &r));
  EXPECT_FALSE(ClientToScreen(w, &p));
  EXPECT_TRUE(SameRect(r, RECT{1, 2, 3, 4}));
  EXPECT_EQ(p.x, 5);
  EXPECT_FALSE(MoveWindow(w, 0, 0, 10, 10, TRUE));
  EXPECT_FALSE(SetWindowPos(w, nullptr, 0, 0, 10, 10, 0));
  EXPECT_FALSE(winapi::SetInputCallback(w, nullptr, nullptr));
  EXPECT_FALSE(winapi::PresentWindow(w, RECT{0, 0, 1, 1}, nullptr, nullptr));
  EXPECT_FALSE(winapi::ReadWindowBuffer(w, &pixel, 4));
  for (DWORD flags : {MONITOR_DEFAULTTONULL, MONITOR_DEFAULTTOPRIMARY, MONITOR_DEFAULTTONEAREST})
    EXPECT_EQ(MonitorFromWindow(w, flags), nullptr);
  EXPECT_FALSE(DestroyWindow(w));
}

TEST_F(WindowTable, HandlesThatAreNotWindowsFailEveryCall) {
  // CreateClientWindow takes a name, x, y, width and height.
  HWND destroyed = winapi::CreateClientWindow("gone", 0, 0, 16, 16);
  ASSERT_TRUE(IsWindow(destroyed));
  ASSERT_TRUE(DestroyWindow(destroyed));
  HWND live = Window(0, 0, 16, 16);
  const std::vector<HWND> cases = {
      nullptr,
      destroyed,
      reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(live) + 1),  // inside the key spacing
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x12345678)),
      reinterpret_cast<HWND>(&destroyed),  // an address, not a key
  };
  for (HWND w : cases) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(w));
    ExpectNoWindow(w);
  }
  // A new window never takes the key of a destroyed one.
  HWND next = Window(0, 0, 8, 8);
  EXPECT_NE(next, destroyed);
  EXPECT_FALSE(IsWindow(destroyed));
  EXPECT_TRUE(IsWindow(live));
}

TEST_F(WindowTable, ClientWindowGeometry) {
  HWND w = Window(300, -20, 640, 480);
  RECT client, window;
  ASSERT_TRUE(GetClientRect(w, &client));
  ASSERT_TRUE(GetWindowRect(w, &window));
  EXPECT_TRUE(SameRect(client, RECT{0, 0, 640, 480}));
  // The window rectangle is the client rectangle moved by the position, with no frame: 300 + 640 =
  // 940 and -20 + 480 = 460. A negative y is accepted.
  EXPECT_TRUE(SameRect(window, RECT{300, -20, 940, 460}));
  POINT p{10, 30};
  ASSERT_TRUE(ClientToScreen(w, &p));
  // 10 + 300 = 310 and 30 - 20 = 10.
  EXPECT_EQ(p.x, 310);
  EXPECT_EQ(p.y, 10);
}

TEST_F(WindowTable, SizesAndPositionsOutOfBoundsMakeNoWindow) {
  constexpr int kFar = winapi::kMaxWindowPosition + 1;
  // In order: negative width, negative height, a side over kMaxWindowSide, a position past
  // kMaxWindowPosition on each axis, and an x where adding the width would overflow int.
  const RECT cases[] = {  // x, y, width, height
      {0, 0, -1, 10}, {0, 0, 10, -1}, {0, 0, winapi::kMaxWindowSide + 1, 1}, {kFar, 0, 10, 10},
      {0, -kFar, 10, 10}, {0x7FFFFFFF, 0, 10, 10},
  };
  HWND placed = Window(1, 2, 3, 4);
  for (const RECT& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.right << "x" << c.bottom);
    EXPECT_EQ(winapi::CreateClientWindow("bad", c.left, c.top, c.right, c.bottom), nullptr);
    // The same bounds apply to moving an existing window.
    EXPECT_FALSE(MoveWindow(placed, c.left, c.top, c.right, c.bottom, TRUE));
  }
  for (POINT far : {POINT{kFar, 0}, POINT{0, -kFar}, POINT{-0x7FFFFFFF, 0x7FFFFFFF}})
    ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputMoved, placed, far.x, far.y, 0, 0}));
  RECT placedRect;
  ASSERT_TRUE(GetWindowRect(placed, &placedRect));
  // Window(1, 2, 3, 4) gives left 1, top 2, right 1 + 3 and bottom 2 + 4.
  EXPECT_TRUE(SameRect(placedRect, RECT{1, 2, 4, 6})) << "nothing out of bounds was applied";
  // A position of exactly kMaxWindowPosition, positive or negative, is allowed, so the limit is
  // inclusive.
  EXPECT_NE(winapi::CreateClientWindow("edge", winapi::kMaxWindowPosition, -winapi::kMaxWindowPosition, 1, 1),
            nullptr);
  // A zero-sized window is allowed, with an empty client rectangle.
  HWND empty = Window(5, 5, 0, 0);
  RECT r;
  ASSERT_TRUE(GetClientRect(empty, &r));
  EXPECT_TRUE(SameRect(r, RECT{0, 0, 0, 0}));
}

// Builds a minimal class record that RegisterClassExA accepts, using the default window procedure.
WNDCLASSEXA ClassRecord(const char* name) {
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.style = CS_CLASSDC;
  c.lpfnWndProc = DefWindowProcA;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = name;
  return c;
}

TEST_F(WindowTable, ClassesRegisterOnceAndNameTheWindowsMade) {
  WNDCLASSEXA c = ClassRecord("Window Table Test Class");
  const ATOM atom = RegisterClassExA(&c);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassExA(&c), 0) << "a second registration fails";
  WNDCLASSEXA other = ClassRecord("WINDOW TABLE TEST CLASS");
  EXPECT_EQ(RegisterClassExA(&other), 0) << "class names ignore case";
  WNDCLASSEXA shortRecord = ClassRecord("Short Record");
  // A cbSize 4 bytes short of the record is refused.
  shortRecord.cbSize = sizeof shortRecord - 4;
  EXPECT_EQ(RegisterClassExA(&shortRecord), 0);
  EXPECT_EQ(RegisterClassExA(nullptr), 0);

  HWND byName = CreateWindowExA(0, "Window Table Test Class", "_", WS_POPUP, 0, 0, 320, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(byName, nullptr);
  // The atom is passed in place of the name pointer, with no style and a null instance.
  HWND byAtom = CreateWindowExA(0, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(atom)), "_", 0, 10, 20, 30,
                                40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(byAtom, nullptr);
  RECT r;
  ASSERT_TRUE(GetWindowRect(byAtom, &r));
  // 10 + 30 = 40 and 20 + 40 = 60.
  EXPECT_TRUE(SameRect(r, RECT{10, 20, 40, 60}));
  EXPECT_EQ(CreateWindowExA(0, "Never Registered", "_", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  // For this message, DefWindowProcA returns 0.
  EXPECT_EQ(DefWindowProcA(byName, 1, 2, 3), 0);
  EXPECT_TRUE(DestroyWindow(byName));
  EXPECT_TRUE(DestroyWindow(byAtom));
}

TEST_F(WindowTable, DesktopIsThePrimaryMonitorAndStaysPut) {
  Layout(TwoMonitors());
  HWND desktop = GetDesktopWindow();
  EXPECT_TRUE(IsWindow(desktop));
  RECT r;
  ASSERT_TRUE(GetWindowRect(desktop, &r));
  // The desktop covers only the primary monitor, not the 2304-wide span of both.
  EXPECT_TRUE(SameRect(r, RECT{0, 0, 1280, 1024}));
  ASSERT_TRUE(GetClientRect(desktop, &r));
  EXPECT_TRUE(SameRect(r, RECT{0, 0, 1280, 1024}));
  // The desktop refuses moves and destruction and stays a window.
  EXPECT_FALSE(MoveWindow(desktop, 5, 5, 10, 10, TRUE));
  EXPECT_FALSE(DestroyWindow(desktop));
  EXPECT_TRUE(IsWindow(desktop));
  // It belongs to monitor 1, the primary.
  EXPECT_EQ(MonitorFromWindow(desktop, MONITOR_DEFAULTTONULL), reinterpret_cast<HMONITOR>(1));
}

struct PlaceCase {
  const char* name;
  bool useSetWindowPos;
  UINT flags;
  RECT expected;  // from a window at (100, 50) of 200 x 100, asked for (10, 20) 30 x 40
};

TEST_F(WindowTable, MoveWindowAndSetWindowPosPlaceTheClientArea) {
  const PlaceCase cases[] = {
      {"MoveWindow", false, 0, RECT{10, 20, 40, 60}},
      {"SetWindowPos", true, SWP_NOZORDER | SWP_NOACTIVATE, RECT{10, 20, 40, 60}},
      {"SetWindowPos NOMOVE", true, SWP_NOMOVE, RECT{100, 50, 130, 90}},
      {"SetWindowPos NOSIZE", true, SWP_NOSIZE, RECT{10, 20, 210, 120}},
      {"SetWindowPos NOMOVE|NOSIZE", true, SWP_NOMOVE | SWP_NOSIZE, RECT{100, 50, 300, 150}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = Window(100, 50, 200, 100);
    ASSERT_TRUE(c.useSetWindowPos ? SetWindowPos(w, nullptr, 10, 20, 30, 40, c.flags)
                                  : MoveWindow(w, 10, 20, 30, 40, TRUE));
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_TRUE(SameRect(r, c.expected)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  // A fresh window checks that a refused move has no side effects.
  HWND w = Window(0, 0, 10, 10);
  EXPECT_FALSE(MoveWindow(w, 0, 0, -1, 10, TRUE));
  RECT r;
  ASSERT_TRUE(GetClientRect(w, &r));
  EXPECT_TRUE(SameRect(r, RECT{0, 0, 10, 10})) << "a refused move changes nothing";
}

TEST_F(WindowTable, ResizingGivesABlackBufferOfTheNewSize) {
  HWND w = Window(0, 0, 4, 3);
  ASSERT_TRUE(DrawPattern(w, RECT{0, 0, 4, 3}));
  std::vector<std::uint32_t> pixels(4 * 3);
  // A pitch of 16 bytes is 4 pixels, so index 5 is row 1, column 1.
  ASSERT_TRUE(winapi::ReadWindowBuffer(w, pixels.data(), 16));
  EXPECT_EQ(pixels[5], Pattern(1, 1));
  EXPECT_FALSE(winapi::ReadWindowBuffer(w, pixels.data(), 12)) << "pitch shorter than a row";
  ASSERT_TRUE(MoveWindow(w, 0, 0, 6, 5, TRUE));
  // The vector is filled with 7 first, so reading all zeros shows the resized buffer is black and
  // that the read wrote every pixel.
  pixels.assign(6 * 5, 7);
  // The new row is 6 pixels, so the pitch is 24 bytes.
  ASSERT_TRUE(winapi::ReadWindowBuffer(w, pixels.data(), 24));
  EXPECT_EQ(pixels, std::vector<std::uint32_t>(6 * 5, 0));
}

TEST(ModuleHandle, ProgramAndLoadedLibrariesOnly) {
  HMODULE program = GetModuleHandleA(nullptr);
  EXPECT_NE(program, nullptr);
  // The program handle is the same on every call.
  EXPECT_EQ(GetModuleHandleA(nullptr), program);
  HMODULE winapi = GetModuleHandleA("libwinapi.so");
  EXPECT_NE(winapi, nullptr);
  EXPECT_NE(winapi, program);
  // A library that has not been loaded gives no handle.
  EXPECT_EQ(GetModuleHandleA("libbrantel-never-loaded.so"), nullptr);
}

}  // namespace
