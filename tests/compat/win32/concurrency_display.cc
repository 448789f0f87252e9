// Threads using the window table, the DC table and the fault table at once:
// windows created, presented, moved, sent input and destroyed on several
// threads; results checked once all have joined.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "null_display_fixture.h"
#include "winapi/dc.h"
#include "winapi/display_faults.h"

namespace {

using winapi_test::NullDisplayTest;
using DisplayConcurrency = NullDisplayTest;

// Four threads each run 40 rounds, so the click and release counts checked later are products of
// these values.
constexpr int kThreads = 4;
constexpr int kRounds = 40;

// The dirty rectangle is 16384 pixels square, far larger than any client area used here. The
// callback writes the colour into every pixel it is given, and dividing the byte pitch by 4 turns
// it into a stride in 32-bit pixels. Because this function returns void, an ASSERT failure here
// returns from Fill, not from the test.
void Fill(HWND w, std::uint32_t colour) {
  ASSERT_TRUE(winapi::PresentWindow(
      w, RECT{0, 0, 1 << 14, 1 << 14},
      [](void* ctx, std::uint32_t* pixels, int pitch, int width, int height) {
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) pixels[y * (pitch / 4) + x] = *static_cast<std::uint32_t*>(ctx);
      },
      &colour));
}

// Each thread creates a window beside its final spot, clicks it, moves it to x,100 at 200x120 and
// fills it again. Only the window from the last round is kept. The starting x values are 40, 600,
// 1160 and 1720, so the third window spans 1160 to 1360, across the 1280 boundary between the
// monitors.
TEST_F(DisplayConcurrency, WindowsMadePresentedAndDestroyedOnSeveralThreads) {
  Layout(TwoMonitors());
  std::atomic<int> clicks[kThreads] = {};
  std::vector<HWND> last(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const int x = 40 + t * 560;  // the third region straddles both monitors
      // For t = 0 the colour is 0x00102030. The first fill uses colour ^ 0xFF (0x001020CF), so the
      // final image must replace a different one.
      const std::uint32_t colour = 0x00102030u * (t + 1);
      for (int round = 0; round < kRounds; ++round) {
        HWND w = winapi::CreateClientWindow("worker", x + 300, 100, 60, 40);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(winapi::SetInputCallback(
            w, [](void* ctx, const DisplayInput&) { ++*static_cast<std::atomic<int>*>(ctx); }, &clicks[t]));
        Fill(w, colour ^ 0xFF);
        // Each round's one button event increments clicks[t] through the callback, so each count
        // must reach kRounds.
        ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputButton, w, 1, 1, 1, 0}));
        ASSERT_TRUE(MoveWindow(w, x, 100, 200, 120, TRUE));
        Fill(w, colour);
        if (round + 1 < kRounds) {
          ASSERT_TRUE(DestroyWindow(w));
          ASSERT_FALSE(IsWindow(w));
        } else {
          last[t] = w;
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(clicks[t].load(), kRounds);
    // This area is the rectangle set by the last MoveWindow: x to x+200 and rows 100 to 220.
    const RECT area{40 + t * 560, 100, 40 + t * 560 + 200, 220};
    std::vector<std::uint32_t> expected;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        expected.push_back(x >= 1280 && y >= 768 ? 0 : 0x00102030u * (t + 1));
    EXPECT_EQ(Screen(area), expected);
    // These windows were not created through the fixture's Window, so TearDown does not destroy
    // them and the test must.
    EXPECT_TRUE(DestroyWindow(last[t]));
  }
}

// The lock entry fires on the 777th kLock call counted across all threads. The four threads make
// 2000 such calls between them, so exactly one call sees the fault. The present entry fires on the
// first kPresent call only.
TEST(DisplayFaultConcurrency, ACountedFaultFiresOnceAcrossThreads) {
  ASSERT_EQ(winapi::SetDisplayFaults("surface-lost@lock:777,device-lost@present:1"), 0);
  std::atomic<int> surfaceLost{0}, deviceLost{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        if (winapi::DisplayFaultDue(winapi::DisplayFaultPoint::kLock) == winapi::DisplayFault::kSurfaceLost)
          ++surfaceLost;
        if (winapi::DisplayFaultDue(winapi::DisplayFaultPoint::kPresent) == winapi::DisplayFault::kDeviceLost)
          ++deviceLost;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(surfaceLost.load(), 1);
  EXPECT_EQ(deviceLost.load(), 1);
  // Clearing the table keeps later tests free of faults.
  winapi::SetDisplayFaults(nullptr);
}

// Each thread creates and releases 300 DCs. Only the first ReleaseSurfaceDc succeeds and runs the
// callback, so the total must be 4 × 300 = 1200.
TEST(DcConcurrency, EveryDcCreatedOnAThreadIsReleasedOnce) {
  std::atomic<int> released{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      std::uint32_t pixels[4] = {};
      for (int i = 0; i < 300; ++i) {
        // Pitch 8 bytes gives two 32-bit pixels per row, which with two rows fills the
        // four-element buffer.
        HDC dc = winapi::CreateSurfaceDc(winapi::DcSurfaceInfo{pixels, 8, 2, 2, winapi::DcFormat::kXrgb8888},
                                         [](void* ctx) { ++*static_cast<std::atomic<int>*>(ctx); }, &released);
        ASSERT_NE(dc, nullptr);
        winapi::DcSurfaceInfo info{};
        ASSERT_TRUE(winapi::DcSurface(dc, &info));
        ASSERT_EQ(info.pixels, pixels);
        ASSERT_TRUE(winapi::ReleaseSurfaceDc(dc));
        ASSERT_FALSE(winapi::ReleaseSurfaceDc(dc));
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(released.load(), kThreads * 300);
}

}  // namespace
