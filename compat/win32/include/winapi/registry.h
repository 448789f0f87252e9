// The registry, kept in a text file. The file is named by BRANTEL_REGISTRY,
// else $XDG_CONFIG_HOME/brantel/registry.ini, else ~/.config/brantel/registry.ini.
// Sections are full key paths, values are typed:
//
//   [HKEY_LOCAL_MACHINE\Software\Brantel Technologies\TRELLISX\Vidora]
//   Level=dword:7
//   Path=string:/opt/brantel/lib
//
// Key paths and value names compare without regard to case, as on Windows.
// A missing file, key or value reads as missing. Every open reads the file
// afresh; writes rewrite it atomically (temporary file and rename).
#pragma once

#include <string>

#include "winapi/types.h"

struct SECURITY_ATTRIBUTES;

using LSTATUS = LONG;
using REGSAM = DWORD;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_MORE_DATA = 234;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
LSTATUS RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, HKEY* result);
// Opens the key, creating it when missing (it exists once a value is set in it).
LSTATUS RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, char* className, DWORD options, REGSAM access,
                        SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition);
// Reads a value. With data null only type and size are returned; a buffer
// smaller than the value gives ERROR_MORE_DATA and the needed size.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
// Writes a REG_DWORD or REG_SZ value and saves the file.
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LSTATUS RegCloseKey(HKEY key);
}  // extern "C"

namespace winapi {

// The path of the registry file in use.
std::string RegistryFilePath();

// Convenience read of a DWORD value; false when the key or value is missing
// or is not a 4-byte value.
bool ReadRegistryDword(HKEY root, const char* subKey, const char* valueName, DWORD* value);

}  // namespace winapi
