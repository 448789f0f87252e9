// The process-wide named mutex "BrantelPanvexMutex", created when the
// library loads and closed when it unloads. Every opening and closing of a
// codec context, every codec-library picture allocation and every decoder
// tear-down holds it, so such set-up never runs in two decoder objects at
// once. Take it after the decoder owner's own lock, never before, and only
// around those calls.
#pragma once

#include "winapi/types.h"

namespace brantel {

// The mutex's handle, valid for the life of the library.
HANDLE PanvexMutex();

// Holds the mutex for one scope (an unbounded wait), released also when an
// exception leaves the scope.
class PanvexMutexLock {
 public:
  PanvexMutexLock();
  ~PanvexMutexLock();
  PanvexMutexLock(const PanvexMutexLock&) = delete;
  PanvexMutexLock& operator=(const PanvexMutexLock&) = delete;

 private:
  bool m_held;
};

}  // namespace brantel
