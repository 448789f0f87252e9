// Re-entrant locks in the shape of Windows critical sections: the thread that
// holds one may enter it again, and must leave it as often as it entered.
#pragma once

#include <mutex>

struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
bool TryEnterCriticalSection(CRITICAL_SECTION* section);
}  // extern "C"

namespace winapi {

// A critical section that is set up and torn down with its owner.
class CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void lock() { section_.mutex.lock(); }
  void unlock() { section_.mutex.unlock(); }
  bool try_lock() { return section_.mutex.try_lock(); }
  CRITICAL_SECTION* native() { return &section_; }

 private:
  CRITICAL_SECTION section_;
};

// Holds a critical section for one scope, released also when an exception
// leaves the scope.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CRITICAL_SECTION* section) : section_(section) { EnterCriticalSection(section_); }
  explicit CriticalSectionLock(CriticalSection& section) : CriticalSectionLock(section.native()) {}
  ~CriticalSectionLock() { LeaveCriticalSection(section_); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CRITICAL_SECTION* section_;
};

}  // namespace winapi
