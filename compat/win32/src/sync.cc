/*
 * Emulates Win32 events and mutexes with one process-wide Kernel: a lock, a condition variable and
 * a map of named objects. Each handle is a KernelObject pointer; creating an existing name returns
 * the same object with its handle count raised, and CloseHandle frees it when the count reaches
 * zero. Waits loop under the lock, trying each handle in order through TryAcquire and sleeping on
 * the shared condition variable, which SetEvent and ReleaseMutex wake with notify_all.
 */
#include "winapi/sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

// All events and mutexes share one lock and one condition variable: a waiter
// for any of several objects then needs no registration with each of them.
// Signals are rare next to the work they guard (an engine call, a codec open),
// so waking every waiter on a signal costs nothing that matters.
struct KernelObject {
  enum class Kind { Event, Mutex } kind = Kind::Event;
  bool manualReset = false;
  bool signalled = false;  // events
  // Together with recursion: a mutex is free when recursion is 0, and each nested acquire by the
  // owner adds one that ReleaseMutex must take back.
  std::thread::id owner;   // mutexes: default id when free
  unsigned recursion = 0;
  // Create calls that returned this object and have not yet been closed.
  unsigned handles = 1;
  std::string name;
};

struct Kernel {
  std::mutex lock;
  std::condition_variable changed;
  std::unordered_map<std::string, KernelObject*> named;
};

Kernel& kernel() {
  static Kernel* k = new Kernel;  // never destroyed: handles may be closed at exit
  return *k;
}

KernelObject* FromHandle(HANDLE h) { return static_cast<KernelObject*>(h); }

// The caller holds the kernel lock. A name already used by the other kind yields nullptr, and an
// empty name makes an unnamed object.
KernelObject* CreateObject(KernelObject::Kind kind, LPCSTR name, bool* existed) {
  Kernel& k = kernel();
  *existed = false;
  if (name && *name) {
    auto it = k.named.find(name);
    if (it != k.named.end()) {
      if (it->second->kind != kind) return nullptr;
      ++it->second->handles;
      *existed = true;
      return it->second;
    }
  }
  auto* obj = new KernelObject;
  obj->kind = kind;
  if (name && *name) {
    obj->name = name;
    k.named.emplace(obj->name, obj);
  }
  return obj;
}

// Takes the object for the calling thread if it is available.
bool TryAcquire(KernelObject* obj) {
  if (obj->kind == KernelObject::Kind::Event) {
    if (!obj->signalled) return false;
    // An auto-reset event is consumed by the first waiter that sees it signalled; a manual-reset
    // one stays signalled for every waiter.
    if (!obj->manualReset) obj->signalled = false;
    return true;
  }
  const auto self = std::this_thread::get_id();
  if (obj->recursion != 0 && obj->owner != self) return false;
  obj->owner = self;
  ++obj->recursion;
  return true;
}

}  // namespace

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCSTR name) {
  Kernel& k = kernel();
  std::lock_guard<std::mutex> guard(k.lock);
  bool existed;
  KernelObject* obj = CreateObject(KernelObject::Kind::Event, name, &existed);
  // Opening an existing named event keeps its reset mode and state; the arguments apply only to a
  // new one.
  if (obj && !existed) {
    obj->manualReset = manualReset != FALSE;
    obj->signalled = initialState != FALSE;
  }
  return obj;
}

BOOL SetEvent(HANDLE event) {
  KernelObject* obj = FromHandle(event);
  if (!obj || obj->kind != KernelObject::Kind::Event) return FALSE;
  Kernel& k = kernel();
  {
    std::lock_guard<std::mutex> guard(k.lock);
    obj->signalled = true;
  }
  k.changed.notify_all();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  KernelObject* obj = FromHandle(event);
  if (!obj || obj->kind != KernelObject::Kind::Event) return FALSE;
  std::lock_guard<std::mutex> guard(kernel().lock);
  obj->signalled = false;
  return TRUE;
}

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL initialOwner, LPCSTR name) {
  Kernel& k = kernel();
  std::lock_guard<std::mutex> guard(k.lock);
  bool existed;
  KernelObject* obj = CreateObject(KernelObject::Kind::Mutex, name, &existed);
  // The result is ignored, so the handle is returned even when another thread already owns the
  // mutex.
  if (obj && initialOwner) TryAcquire(obj);
  return obj;
}

BOOL ReleaseMutex(HANDLE mutex) {
  KernelObject* obj = FromHandle(mutex);
  if (!obj || obj->kind != KernelObject::Kind::Mutex) return FALSE;
  Kernel& k = kernel();
  {
    std::lock_guard<std::mutex> guard(k.lock);
    // Only the owning thread may release, and each acquire needs its own release.
    if (obj->recursion == 0 || obj->owner != std::this_thread::get_id()) return FALSE;
    if (--obj->recursion == 0) obj->owner = std::thread::id();
  }
  k.changed.notify_all();
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
  // Waiting for all objects is not supported and fails outright.
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !objects || waitAll) return WAIT_FAILED;
  for (DWORD i = 0; i < count; ++i)
    if (!objects[i]) return WAIT_FAILED;
  Kernel& k = kernel();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> guard(k.lock);
  for (;;) {
    // When several objects are ready, the lowest index wins and only that one is acquired.
    for (DWORD i = 0; i < count; ++i)
      if (TryAcquire(FromHandle(objects[i]))) return WAIT_OBJECT_0 + i;
    if (milliseconds == 0) return WAIT_TIMEOUT;
    if (milliseconds == INFINITE) {
      k.changed.wait(guard);
    } else if (k.changed.wait_until(guard, deadline) == std::cv_status::timeout) {
      for (DWORD i = 0; i < count; ++i)
        if (TryAcquire(FromHandle(objects[i]))) return WAIT_OBJECT_0 + i;
      return WAIT_TIMEOUT;
    }
  }
}

BOOL CloseHandle(HANDLE object) {
  KernelObject* obj = FromHandle(object);
  if (!obj) return FALSE;
  Kernel& k = kernel();
  std::lock_guard<std::mutex> guard(k.lock);
  // No kind check: both events and mutexes are counted here. Erasing the name lets a later create
  // with that name make a fresh object.
  if (--obj->handles != 0) return TRUE;
  if (!obj->name.empty()) k.named.erase(obj->name);
  delete obj;
  return TRUE;
}
