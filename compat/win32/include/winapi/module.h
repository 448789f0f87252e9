// Module handles. An HINSTANCE is the loader's handle of a loaded module.
#pragma once

#include "winapi/types.h"

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
// Null: the program's own handle (fixed, non-null). A file name: that library
// if it is loaded already (nothing is loaded), else null.
HMODULE GetModuleHandleA(LPCSTR moduleName);
}  // extern "C"
