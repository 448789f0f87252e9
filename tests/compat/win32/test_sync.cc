/*
 * Tests events, mutexes and critical sections. An auto-reset event allows one successful wait per
 * signal. A manual-reset event stays signalled until reset. Waiting for any of several objects
 * returns the lowest-index signalled event and consumes it. A named mutex is shared and can be
 * re-entered by its owner. A CriticalSection can be locked again by the thread that holds it.
 */
#include <gtest/gtest.h>

#include "winapi/critical_section.h"
#include "winapi/sync.h"

namespace {

TEST(Events, AutoResetReleasesOneWaitAndManualResetStaysSignalled) {
  // The auto-reset event starts signalled, so the first zero-timeout wait succeeds and consumes
  // the signal.
  HANDLE autoEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE manualEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_TIMEOUT);
  // A 10 ms wait on an unsignalled event times out.
  EXPECT_EQ(WaitForSingleObject(manualEvent, 10), WAIT_TIMEOUT);
  SetEvent(manualEvent);
  EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
  ResetEvent(manualEvent);
  EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_TIMEOUT);
  CloseHandle(autoEvent);
  CloseHandle(manualEvent);
}

TEST(Events, WaitForAnyTakesTheLowestSignalledObject) {
  HANDLE events[4];
  for (HANDLE& e : events) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(events[3]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  // The previous wait consumed events[1] because it auto-resets, so events[3] is next.
  EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_OBJECT_0 + 3);
  EXPECT_EQ(WaitForMultipleObjects(4, events, FALSE, 0), WAIT_TIMEOUT);
  // Bad arguments fail rather than wait.
  EXPECT_EQ(WaitForMultipleObjects(0, events, FALSE, 0), WAIT_FAILED);
  // Waiting for all objects (TRUE) is refused here.
  EXPECT_EQ(WaitForMultipleObjects(4, events, TRUE, 0), WAIT_FAILED);
  for (HANDLE e : events) CloseHandle(e);
}

TEST(Mutexes, NamedMutexIsSharedAndReentrantForItsOwner) {
  HANDLE a = CreateMutexA(nullptr, FALSE, "BrantelTestMutex");
  HANDLE b = CreateMutexA(nullptr, FALSE, "BrantelTestMutex");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);  // the same object
  EXPECT_EQ(WaitForSingleObject(a, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);  // re-entered by its owner
  EXPECT_TRUE(ReleaseMutex(a));
  // Two successful waits by the owner need two releases.
  EXPECT_TRUE(ReleaseMutex(a));
  EXPECT_FALSE(ReleaseMutex(a));  // not owned any more
  // An event of the same name cannot be created.
  EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "BrantelTestMutex"), nullptr);
  CloseHandle(a);
  CloseHandle(b);
}

TEST(CriticalSections, AreReentrant) {
  winapi::CriticalSection section;
  winapi::CriticalSectionLock outer(section);
  winapi::CriticalSectionLock inner(section);
  // try_lock succeeds on the same thread while both locks are held. The unlock balances it, and
  // the lock objects release the rest at scope end.
  EXPECT_TRUE(section.try_lock());
  section.unlock();
}

}  // namespace
