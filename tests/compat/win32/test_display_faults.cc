// The display fault table: which call at which point reports which fault,
// and what happens to malformed entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "winapi/debug_output.h"
#include "winapi/display_faults.h"

namespace {

using winapi::DisplayFault;
using winapi::DisplayFaultPoint;
using F = DisplayFault;
using P = DisplayFaultPoint;

// One DisplayFaultDue call at a point, with the fault it must return.
struct Call {
  DisplayFaultPoint point;
  DisplayFault expected;
};

struct FaultCase {
  const char* text;
  std::vector<Call> calls;  // in order
};

// Counts are kept per point. In the first case the third kLock call (the fifth call overall)
// reports surface-lost, and the second kPresent call reports device-lost. When two entries share
// blt:2, call 2 reports surface-lost and call 3 reports device-lost. An entry without a count
// fires on the first call. Two unlock entries fire on calls 1 and 2.
TEST(DisplayFaults, CountedCallsReportTheirFaultOnce) {
  const FaultCase cases[] = {
      {"surface-lost@lock:3,device-lost@present:2",
       {{P::kLock, F::kNone}, {P::kPresent, F::kNone}, {P::kLock, F::kNone}, {P::kUnlock, F::kNone},
        {P::kLock, F::kSurfaceLost}, {P::kPresent, F::kDeviceLost}, {P::kLock, F::kNone},
        {P::kPresent, F::kNone}, {P::kBlt, F::kNone}}},
      {"device-lost@create", {{P::kCreate, F::kDeviceLost}, {P::kCreate, F::kNone}}},
      {"surface-lost@blt:2,device-lost@blt:2,device-lost@blt:3",
       {{P::kBlt, F::kNone}, {P::kBlt, F::kSurfaceLost}, {P::kBlt, F::kDeviceLost}, {P::kBlt, F::kNone}}},
      {"surface-lost@unlock:1,surface-lost@unlock:2", {{P::kUnlock, F::kSurfaceLost}, {P::kUnlock, F::kSurfaceLost}}},
      {"", {{P::kLock, F::kNone}, {P::kPresent, F::kNone}}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.text);
    // SetDisplayFaults returns the number of entries it ignored, and each case replaces the whole
    // table.
    ASSERT_EQ(winapi::SetDisplayFaults(c.text), 0);
    for (std::size_t i = 0; i < c.calls.size(); ++i)
      EXPECT_EQ(winapi::DisplayFaultDue(c.calls[i].point), c.calls[i].expected) << "call " << i;
  }
}

// After one present call, setting the same table again starts the count over, so the fault comes
// on the second present call after the reset.
TEST(DisplayFaults, SettingTheTableRestartsTheCounts) {
  ASSERT_EQ(winapi::SetDisplayFaults("device-lost@present:2"), 0);
  EXPECT_EQ(winapi::DisplayFaultDue(P::kPresent), F::kNone);
  ASSERT_EQ(winapi::SetDisplayFaults("device-lost@present:2"), 0);
  EXPECT_EQ(winapi::DisplayFaultDue(P::kPresent), F::kNone);
  EXPECT_EQ(winapi::DisplayFaultDue(P::kPresent), F::kDeviceLost);
  winapi::SetDisplayFaults(nullptr);
}

// no-d3d and no-enumerate-ex are flags queried only through DisplayFaultActive, and
// DisplayFaultDue never returns them.
TEST(DisplayFaults, StandingFaults) {
  const struct {
    const char* text;
    bool noD3d, noEnumerateEx;
  } cases[] = {
      {"no-d3d", true, false},
      {"no-enumerate-ex", false, true},
      {"surface-lost@lock:3,no-d3d,no-enumerate-ex", true, true},
      {"device-lost@present", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(winapi::SetDisplayFaults(c.text), 0);
    EXPECT_EQ(winapi::DisplayFaultActive(F::kNoDirect3D), c.noD3d);
    EXPECT_EQ(winapi::DisplayFaultActive(F::kNoEnumerateEx), c.noEnumerateEx);
    EXPECT_EQ(winapi::DisplayFaultDue(P::kCreate), F::kNone) << "standing faults are not counted calls";
  }
  winapi::SetDisplayFaults(nullptr);
}

TEST(DisplayFaults, MalformedEntriesAreIgnoredWithOneLineEach) {
  // Refused entries include a count on a standing fault, a counted fault with no point, an unknown
  // point, a zero, non-numeric, empty, negative or overflowing count, and 1000000001. Also refused
  // are an uppercase point, an extra field, an empty entry and a leading space.
  const std::vector<std::string> malformed = {
      "no-d3d@lock:1",         "device-lost",          "surface-lost@flip:1",      "surface-lost@lock:0",
      "surface-lost@lock:x",   "surface-lost@lock:",   "lost@lock:1",              "surface-lost@lock:99999999999",
      "surface-lost@lock:-1",  "surface-lost@Lock:1",  "surface-lost@lock:1:2",    "",
      " no-d3d",               "surface-lost@lock:1000000001",
  };
  for (const std::string& entry : malformed) {
    SCOPED_TRACE(entry);
    winapi::CapturedDebugOutput debug;
    // The well-formed entries around it still count.
    const std::string text = "device-lost@present:1," + entry + ",no-enumerate-ex";
    // Exactly one entry is ignored, and it produces exactly one debug line with the fixed prefix.
    EXPECT_EQ(winapi::SetDisplayFaults(text.c_str()), 1);
    const std::string lines = debug.Text();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_EQ(lines.find("display: BRANTEL_DISPLAY_FAULTS: ignoring"), 0u) << lines;
    EXPECT_EQ(winapi::DisplayFaultDue(P::kPresent), F::kDeviceLost);
    EXPECT_TRUE(winapi::DisplayFaultActive(F::kNoEnumerateEx));
    EXPECT_FALSE(winapi::DisplayFaultActive(F::kNoDirect3D));
  }
  winapi::SetDisplayFaults(nullptr);
}

TEST(DisplayFaults, EntriesBeyondTheLimitAreIgnored) {
  std::string text;
  // Entry i fires on the i-th kLock call, so kMaxDisplayFaults consecutive calls each report the
  // fault. The next call gets none, because the two entries past the limit were dropped.
  for (int i = 1; i <= winapi::kMaxDisplayFaults + 2; ++i) text += "surface-lost@lock:" + std::to_string(i) + ",";
  // Drops the trailing comma.
  text.pop_back();
  winapi::CapturedDebugOutput debug;
  EXPECT_EQ(winapi::SetDisplayFaults(text.c_str()), 2);
  for (int i = 1; i <= winapi::kMaxDisplayFaults; ++i) ASSERT_EQ(winapi::DisplayFaultDue(P::kLock), F::kSurfaceLost);
  EXPECT_EQ(winapi::DisplayFaultDue(P::kLock), F::kNone);
  winapi::SetDisplayFaults(nullptr);
}

// The environment is read only at first use, so the test runs in a child process. "bogus" is
// ignored with one line quoting it, and "111" means all three checks held.
TEST(DisplayFaults, TheEnvironmentFillsTheTableAtFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("BRANTEL_DISPLAY_FAULTS", "surface-lost@lock:2,no-d3d,bogus", 1);
        winapi::CapturedDebugOutput debug;
        const bool first = winapi::DisplayFaultDue(P::kLock) == F::kNone;
        const bool second = winapi::DisplayFaultDue(P::kLock) == F::kSurfaceLost;
        const bool standing = winapi::DisplayFaultActive(F::kNoDirect3D);
        std::fprintf(stderr, "%d%d%d|%s|end", first, second, standing, debug.Text().c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^111\\|display: BRANTEL_DISPLAY_FAULTS: ignoring 'bogus'\n\\|end$");
}

}  // namespace
