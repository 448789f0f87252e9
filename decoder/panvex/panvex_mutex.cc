#include "panvex/panvex_mutex.h"

#include "winapi/sync.h"

namespace brantel {

namespace {

// Created when the library is loaded and closed when it is unloaded: the
// static object stands in for the library's entry routine, which does
// nothing else.
class LibraryMutex {
 public:
  LibraryMutex() : m_handle(CreateMutexA(nullptr, FALSE, "BrantelPanvexMutex")) {}
  ~LibraryMutex() {
    if (m_handle) CloseHandle(m_handle);
  }
  LibraryMutex(const LibraryMutex&) = delete;
  LibraryMutex& operator=(const LibraryMutex&) = delete;

  HANDLE handle() const { return m_handle; }

 private:
  HANDLE m_handle;
};

const LibraryMutex g_libraryMutex;

}  // namespace

HANDLE PanvexMutex() { return g_libraryMutex.handle(); }

PanvexMutexLock::PanvexMutexLock() : m_held(WaitForSingleObject(PanvexMutex(), INFINITE) == WAIT_OBJECT_0) {}

PanvexMutexLock::~PanvexMutexLock() {
  if (m_held) ReleaseMutex(PanvexMutex());
}

}  // namespace brantel
