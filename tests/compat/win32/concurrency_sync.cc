// Threads meeting on the platform objects: four auto-reset events handed out
// one at a time (the engine pool's pattern), a named mutex shared by threads
// that open it under the same name, and a critical section.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "winapi/critical_section.h"
#include "winapi/sync.h"

namespace {

TEST(SyncConcurrency, FourSlotsServeEightThreadsWithoutOverlap) {
  HANDLE slots[4];
  for (HANDLE& s : slots) s = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  std::atomic<int> inUse[4] = {};
  std::atomic<int> overlaps{0}, served{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        DWORD r = WaitForMultipleObjects(4, slots, FALSE, INFINITE);
        ASSERT_LT(r, 4u);
        if (inUse[r].fetch_add(1) != 0) ++overlaps;
        std::this_thread::yield();
        inUse[r].fetch_sub(1);
        ++served;
        SetEvent(slots[r]);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(served.load(), 8 * 200);
  for (HANDLE s : slots) CloseHandle(s);
}

TEST(SyncConcurrency, NamedMutexSerialisesThreadsThatOpenItByName) {
  int counter = 0;  // guarded by the named mutex only
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      HANDLE m = CreateMutexA(nullptr, FALSE, "BrantelConcurrencyMutex");
      for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
        ++counter;
        ReleaseMutex(m);
      }
      CloseHandle(m);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 4000);
}

TEST(SyncConcurrency, TimedWaitEndsWhenAnotherThreadSignals) {
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::thread signaller([&] { SetEvent(e); });
  EXPECT_EQ(WaitForSingleObject(e, 10000), WAIT_OBJECT_0);
  signaller.join();
  CloseHandle(e);
}

TEST(SyncConcurrency, CriticalSectionGuardsSharedState) {
  winapi::CriticalSection section;
  long total = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        winapi::CriticalSectionLock lock(section);
        ++total;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(total, 4000);
}

}  // namespace
