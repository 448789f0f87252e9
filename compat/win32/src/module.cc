#include "winapi/module.h"

#include <dlfcn.h>

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  // The loader's handle stays the same while the module is loaded; the
  // reference taken here is given back at once, so nothing stays open.
  void* handle = dlopen(moduleName, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return static_cast<HMODULE>(handle);
}
