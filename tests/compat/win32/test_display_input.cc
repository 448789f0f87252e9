// Input injected through the null back end: the platform applies moves and
// closes to the window record, then hands the event to the window's callback.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "null_display_fixture.h"

namespace {

using winapi_test::NullDisplayTest;
using DisplayInputTest = NullDisplayTest;

// Appends every event it receives, in order.
struct Received {
  std::vector<DisplayInput> events;
  static void Record(void* ctx, const DisplayInput& input) { static_cast<Received*>(ctx)->events.push_back(input); }
};

// Compares all six fields of the event.
bool Same(const DisplayInput& a, const DisplayInput& b) {
  return a.kind == b.kind && a.window == b.window && a.x == b.x && a.y == b.y && a.button == b.button &&
         a.wheel == b.wheel;
}

// The second button event sits at the last client pixel of the 200x150 window. All five events
// reach w's callback unchanged and in order, and the other window receives none.
TEST_F(DisplayInputTest, EventsReachTheCallbackOfTheirWindowUnchanged) {
  HWND w = Window(100, 100, 200, 150);
  HWND other = Window(400, 100, 50, 50);
  Received got, gotOther;
  ASSERT_TRUE(winapi::SetInputCallback(w, &Received::Record, &got));
  ASSERT_TRUE(winapi::SetInputCallback(other, &Received::Record, &gotOther));
  const DisplayInput events[] = {
      {kDisplayInputButton, w, 10, 20, 1, 0},
      {kDisplayInputButton, w, 199, 149, 3, 0},
      {kDisplayInputWheel, w, 5, 6, 0, -2},
      {kDisplayInputMoved, w, 300, 40, 0, 0},
      {kDisplayInputClosed, w, 0, 0, 0, 0},
  };
  for (const DisplayInput& e : events) ASSERT_TRUE(winapi::InjectDisplayInput(e));
  ASSERT_EQ(got.events.size(), std::size(events));
  for (std::size_t i = 0; i < got.events.size(); ++i) EXPECT_TRUE(Same(got.events[i], events[i])) << i;
  EXPECT_TRUE(gotOther.events.empty());
}

// The callback sees the record already changed by its event.
struct SeenRect {
  RECT rect{};
  static void Record(void* ctx, const DisplayInput& input) {
    GetWindowRect(input.window, &static_cast<SeenRect*>(ctx)->rect);
  }
};

// The move sets the left edge to 1300 and the bottom to 10 + 150 = 160, so the size is kept. The
// client origin maps to x = 1300, the same as the window's left edge.
TEST_F(DisplayInputTest, MovesApplyToTheRecordBeforeTheCallback) {
  HWND w = Window(100, 100, 200, 150);
  SeenRect seen;
  ASSERT_TRUE(winapi::SetInputCallback(w, &SeenRect::Record, &seen));
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputMoved, w, 1300, 10, 0, 0}));
  EXPECT_EQ(seen.rect.left, 1300);
  EXPECT_EQ(seen.rect.bottom, 160);
  POINT p{0, 0};
  ASSERT_TRUE(ClientToScreen(w, &p));
  EXPECT_EQ(p.x, 1300);
}

// A closed window still answers queries and accepts presents, but the screen stays black. Not even
// SWP_SHOWWINDOW shows it again.
TEST_F(DisplayInputTest, AClosedWindowStaysAWindowAndShowsNothingMore) {
  HWND w = Window(0, 0, 20, 20);
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputClosed, w, 0, 0, 0, 0}));
  EXPECT_TRUE(IsWindow(w));
  RECT r;
  EXPECT_TRUE(GetClientRect(w, &r));
  EXPECT_TRUE(DrawPattern(w, RECT{0, 0, 20, 20}));
  EXPECT_EQ(Screen(RECT{0, 0, 20, 20}), std::vector<std::uint32_t>(20 * 20, 0));
  ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW));
  EXPECT_TRUE(DrawPattern(w, RECT{0, 0, 20, 20}));
  EXPECT_EQ(Screen(RECT{0, 0, 20, 20}), std::vector<std::uint32_t>(20 * 20, 0)) << "closed windows stay hidden";
  EXPECT_TRUE(DestroyWindow(w));
}

// The button event for the window without a callback is dropped, but its move is still applied.
// Events for a destroyed window or a null window are still accepted.
TEST_F(DisplayInputTest, EventsWithoutACallbackAreDroppedButMovesStillApply) {
  HWND silent = Window(10, 10, 30, 30);
  HWND listening = Window(500, 10, 30, 30);
  Received got;
  ASSERT_TRUE(winapi::SetInputCallback(listening, &Received::Record, &got));
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputButton, silent, 1, 1, 1, 0}));
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputMoved, silent, 60, 70, 0, 0}));
  RECT r;
  ASSERT_TRUE(GetWindowRect(silent, &r));
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 70);

  // This window is created directly rather than through Window, so TearDown never sees it.
  HWND gone = winapi::CreateClientWindow("gone", 0, 0, 5, 5);
  ASSERT_TRUE(DestroyWindow(gone));
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputButton, gone, 1, 1, 1, 0}));
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputMoved, nullptr, 1, 1, 0, 0}));

  // A callback removed is called no more.
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputWheel, listening, 0, 0, 0, 1}));
  // Passing a null callback removes it, so only the first of the two wheel events is recorded.
  ASSERT_TRUE(winapi::SetInputCallback(listening, nullptr, nullptr));
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputWheel, listening, 0, 0, 0, 1}));
  EXPECT_EQ(got.events.size(), 1u);
}

// A callback may call the window functions, even destroy its window.
TEST_F(DisplayInputTest, ACallbackMayDestroyItsWindow) {
  // This window is created directly rather than through Window, because its own callback destroys
  // it. InjectDisplayInput still returns true after that.
  HWND w = winapi::CreateClientWindow("closing", 0, 0, 10, 10);
  ASSERT_TRUE(winapi::SetInputCallback(
      w, [](void*, const DisplayInput& input) { DestroyWindow(input.window); }, nullptr));
  ASSERT_TRUE(winapi::InjectDisplayInput(DisplayInput{kDisplayInputClosed, w, 0, 0, 0, 0}));
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace
