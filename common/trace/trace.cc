#include "common/trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "winapi/debug_output.h"
#include "winapi/registry.h"

namespace brantel::trace {

std::uint32_t ReadTraceLevel(const char* moduleWord) {
  // The sub-key is the prefix with the module word appended, built in a block
  // of its own that is freed before returning.
  const size_t length = std::strlen(kRegistryPrefix) + std::strlen(moduleWord) + 1;
  char* subKey = static_cast<char*>(std::malloc(length));
  if (!subKey) return 0;
  std::snprintf(subKey, length, "%s%s", kRegistryPrefix, moduleWord);
  HKEY key;
  std::uint32_t level = 0;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    DWORD value = 0, size = sizeof(value), type = 0;
    if (RegQueryValueExA(key, "Level", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        size == sizeof(value))
      level = value;
    RegCloseKey(key);
  }
  std::free(subKey);
  return level;
}

void EmitLine(const char* format, ...) {
  char line[kLineCapacity];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  OutputDebugStringA(line);
}

}  // namespace brantel::trace
