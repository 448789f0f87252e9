// The library's process-wide named mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "panvex/panvex_mutex.h"
#include "winapi/sync.h"

namespace brantel {
namespace {

TEST(PanvexMutex, ExistsFromLoadAndIsSharedByName) {
  ASSERT_NE(PanvexMutex(), nullptr);
  // Another module opening the same name gets the same mutex.
  HANDLE other = CreateMutexA(nullptr, FALSE, "BrantelPanvexMutex");
  ASSERT_NE(other, nullptr);
  {
    PanvexMutexLock lock;
    DWORD seen = 0;
    std::thread probe([&] {
      seen = WaitForSingleObject(other, 0);
      if (seen == WAIT_OBJECT_0) ReleaseMutex(other);
    });
    probe.join();
    EXPECT_EQ(seen, WAIT_TIMEOUT);
  }
  std::thread probe([&] {
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0);
    ReleaseMutex(other);
  });
  probe.join();
  CloseHandle(other);
}

TEST(PanvexMutex, LockIsReentrantForItsThread) {
  PanvexMutexLock outer;
  PanvexMutexLock inner;
  SUCCEED();
}

}  // namespace
}  // namespace brantel
