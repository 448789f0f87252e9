// Display tests run on the null back end, with a monitor layout of their own
// and windows that are destroyed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "winapi/display_backend.h"
#include "winapi/window.h"

namespace winapi_test {

class NullDisplayTest : public ::testing::Test {
 public:
  // A distinct non-zero value per client pixel.
  static std::uint32_t Pattern(int x, int y) { return 0x01000000u | (static_cast<std::uint32_t>(x) << 12) | y; }

 protected:
  void SetUp() override {
    // Chosen once per process, at the first window or monitor call.
    setenv("BRANTEL_DISPLAY", "null", 1);
    unsetenv("BRANTEL_MONITORS");
    ASSERT_EQ(winapi::DisplayBackendName(), "null") << winapi::DisplayBackendError();
    Layout({RECT{0, 0, 1920, 1080}});
  }

  void TearDown() override {
    for (HWND w : windows_) DestroyWindow(w);
  }

  // A fresh layout: every monitor black.
  static void Layout(const std::vector<RECT>& monitors) {
    ASSERT_TRUE(winapi::SetDisplayLayout(monitors.data(), static_cast<int>(monitors.size())));
  }

  static std::vector<RECT> TwoMonitors() { return {RECT{0, 0, 1280, 1024}, RECT{1280, 0, 2304, 768}}; }

  HWND Window(int x, int y, int width, int height) {
    HWND w = winapi::CreateClientWindow("test", x, y, width, height);
    EXPECT_NE(w, nullptr);
    windows_.push_back(w);
    return w;
  }

  // Fills the whole presentation buffer with Pattern and presents dirty.
  static bool DrawPattern(HWND w, const RECT& dirty) {
    return winapi::PresentWindow(
        w, dirty,
        [](void*, std::uint32_t* pixels, int pitch, int width, int height) {
          for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * (pitch / 4) + x] = Pattern(x, y);
        },
        nullptr);
  }

  static std::vector<std::uint32_t> Screen(const RECT& area) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.right - area.left) * (area.bottom - area.top));
    EXPECT_TRUE(winapi::ReadScreen(area, pixels.data(), (area.right - area.left) * 4));
    return pixels;
  }

 private:
  std::vector<HWND> windows_;
};

}  // namespace winapi_test
