// Kernel synchronisation objects: events (auto-reset or manual-reset) and
// mutexes, optionally named so that every module of the process that opens the
// same name shares one object. Waits may be for one object or for any of
// several, with a timeout in milliseconds.
#pragma once

#include "winapi/types.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

struct SECURITY_ATTRIBUTES;

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
// Events. An auto-reset event releases exactly one waiter per SetEvent and
// is unsignalled again once that waiter has run.
HANDLE CreateEventA(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Mutexes: owned by one thread at a time, re-entrant for the owner. A name
// makes the mutex process-wide: creating it again returns a new handle to the
// same object.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// Waits. WaitForMultipleObjects with waitAll false returns WAIT_OBJECT_0 + i
// for the lowest-numbered signalled object i and takes it (an auto-reset event
// is reset, a mutex becomes owned). waitAll true is not supported and fails.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);

// Closes a handle; a named object lives until its last handle is closed.
BOOL CloseHandle(HANDLE object);
}  // extern "C"
