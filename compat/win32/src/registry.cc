/*
 * Emulates the registry functions over one INI-style text file: each [section] names a key path,
 * and each line name=dword:N or name=string:text holds a value. Each query and set reads the whole
 * file again under g_fileLock, and each set rewrites it through a temporary file renamed over the
 * old one, so nothing is cached between calls. Handles are heap OpenKey objects holding a full
 * path, except the two predefined roots, which are matched as constants. Paths and value names
 * match without regard to case through lower-cased map keys, while the spelling as read or set is
 * what gets written back.
 */
#include "winapi/registry.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// One parsed value: type decides whether dword or text is meaningful, and WriteHive writes every
// type other than REG_DWORD as a string.
struct Value {
  std::string name;  // as written
  DWORD type = REG_NONE;
  DWORD dword = 0;
  std::string text;
};

struct Key {
  std::string path;                    // as written
  std::map<std::string, Value> values;  // by lower-case name
};

using Hive = std::map<std::string, Key>;  // by lower-case path

// Serializes the read-modify-write of the file among threads of this process only.
std::mutex g_fileLock;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Joins root and sub-key into one path with single backslashes and no
// trailing one.
std::string JoinPath(const std::string& root, const char* subKey) {
  // Example: root "HKEY_CURRENT_USER" with sub-key "Software//Brantel/" gives
  // "HKEY_CURRENT_USER\Software\\Brantel\" before the loop below, then
  // "HKEY_CURRENT_USER\Software\Brantel" once runs of backslashes are collapsed and the trailing
  // one is stripped.
  std::string path = root;
  std::string sub = subKey ? subKey : "";
  for (char& c : sub)
    if (c == '/') c = '\\';
  if (!sub.empty()) path += '\\' + sub;
  std::string out;
  for (char c : path) {
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    out += c;
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

Hive ReadHive(const std::string& file) {
  Hive hive;
  std::ifstream in(file);
  std::string line;
  // Lines before the first section have no key to go to and are dropped.
  Key* current = nullptr;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      // Sections that differ only in case or slashes merge into one Key, and the last spelling
      // read becomes its path.
      std::string path = JoinPath(line.substr(1, line.size() - 2), nullptr);
      Key& key = hive[Lower(path)];
      key.path = path;
      current = &key;
      continue;
    }
    size_t eq = line.find('=');
    if (!current || eq == std::string::npos) continue;
    Value v;
    v.name = Trim(line.substr(0, eq));
    std::string data = Trim(line.substr(eq + 1));
    // strtoul with base 0 also takes hex and octal: "dword: 0x10" reads as 16, while "dword:12abc"
    // leaves end on 'a' and the line is skipped.
    if (data.rfind("dword:", 0) == 0) {
      char* end = nullptr;
      std::string digits = Trim(data.substr(6));
      unsigned long n = std::strtoul(digits.c_str(), &end, 0);
      if (digits.empty() || *end) continue;  // unreadable values read as missing
      v.type = REG_DWORD;
      v.dword = static_cast<DWORD>(n);
    } else if (data.rfind("string:", 0) == 0) {
      v.type = REG_SZ;
      // The text keeps any spaces right after the colon; trailing whitespace was already trimmed
      // with the line.
      v.text = data.substr(7);
    } else {
      continue;
    }
    // A later line whose name differs only in case replaces the earlier one.
    current->values[Lower(v.name)] = v;
  }
  return hive;
}

// Sections come out in lower-cased path order and values in lower-cased name order; DWORDs are
// written in decimal. A directory that cannot be created shows up as the write below failing.
bool WriteHive(const std::string& file, const Hive& hive) {
  std::ostringstream out;
  for (const auto& [_, key] : hive) {
    out << '[' << key.path << "]\n";
    for (const auto& [__, v] : key.values) {
      if (v.type == REG_DWORD) out << v.name << "=dword:" << v.dword << '\n';
      else out << v.name << "=string:" << v.text << '\n';
    }
    out << '\n';
  }
  std::filesystem::path path(file);
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // The process id keeps two processes writing the same registry from sharing one temporary file.
  std::string tmp = file + ".tmp." + std::to_string(getpid());
  {
    std::ofstream f(tmp, std::ios::trunc);
    if (!(f << out.str())) return false;
  }
  return std::rename(tmp.c_str(), file.c_str()) == 0;
}

// An open key: its full path. Predefined roots are the two constants.
struct OpenKey {
  std::string path;
};

bool RootName(HKEY root, std::string* name) {
  if (root == HKEY_LOCAL_MACHINE) *name = "HKEY_LOCAL_MACHINE";
  else if (root == HKEY_CURRENT_USER) *name = "HKEY_CURRENT_USER";
  else return false;
  return true;
}

// Any handle that is neither a root nor null is taken to be an OpenKey made by Open.
bool KeyPath(HKEY key, std::string* path) {
  if (RootName(key, path)) return true;
  if (!key) return false;
  *path = reinterpret_cast<OpenKey*>(key)->path;
  return true;
}

// A key exists when it or one of its sub-keys has a section in the file.
bool KeyExists(const Hive& hive, const std::string& path) {
  std::string lower = Lower(path);
  auto it = hive.lower_bound(lower);
  if (it == hive.end()) return false;
  // Only the first section sorting at or after the lower-cased path is looked at. Example: with
  // only "hkey_current_user\software\brantel\video" in the file, opening
  // "HKEY_CURRENT_USER\Software" succeeds.
  return it->first == lower || it->first.rfind(lower + '\\', 0) == 0;
}

LSTATUS Open(HKEY root, LPCSTR subKey, bool create, HKEY* result) {
  if (!result) return ERROR_INVALID_HANDLE;
  *result = nullptr;
  std::string base;
  if (!KeyPath(root, &base)) return ERROR_INVALID_HANDLE;
  std::string path = JoinPath(base, subKey);
  // Creating does not touch the file: the key appears in it only once a value is set under it.
  if (!create) {
    std::lock_guard<std::mutex> guard(g_fileLock);
    if (!KeyExists(ReadHive(winapi::RegistryFilePath()), path)) return ERROR_FILE_NOT_FOUND;
  }
  *result = reinterpret_cast<HKEY>(new OpenKey{path});
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD, REGSAM, HKEY* result) {
  return Open(root, subKey, false, result);
}

LSTATUS RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD, char*, DWORD, REGSAM, SECURITY_ATTRIBUTES*, HKEY* result,
                        DWORD* disposition) {
  // Always 0, so the caller cannot tell a new key from an existing one.
  if (disposition) *disposition = 0;
  return Open(root, subKey, true, result);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
  std::string path;
  if (!KeyPath(key, &path)) return ERROR_INVALID_HANDLE;
  Hive hive;
  {
    std::lock_guard<std::mutex> guard(g_fileLock);
    hive = ReadHive(winapi::RegistryFilePath());
  }
  auto k = hive.find(Lower(path));
  // A key that exists only through its sub-keys has no section of its own, so its values are not
  // found.
  if (k == hive.end()) return ERROR_FILE_NOT_FOUND;
  auto v = k->second.values.find(Lower(valueName ? valueName : ""));
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  const Value& value = v->second;
  std::string bytes;
  // A DWORD comes back as its 4 bytes in host order; a string comes back with its terminating NUL.
  if (value.type == REG_DWORD) bytes.assign(reinterpret_cast<const char*>(&value.dword), 4);
  else bytes = value.text + '\0';
  if (type) *type = value.type;
  // Without a size, only a call that asks for no data succeeds.
  if (!dataSize) return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
  DWORD capacity = *dataSize;
  *dataSize = static_cast<DWORD>(bytes.size());
  if (!data) return ERROR_SUCCESS;
  // Example: "abc" needs 4 bytes, so a capacity of 3 gives ERROR_MORE_DATA with *dataSize set to 4
  // and nothing copied.
  if (capacity < bytes.size()) return ERROR_MORE_DATA;
  std::memcpy(data, bytes.data(), bytes.size());
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  std::string path;
  if (!KeyPath(key, &path)) return ERROR_INVALID_HANDLE;
  Value value;
  value.name = valueName ? valueName : "";
  value.type = type;
  if (type == REG_DWORD) {
    // Only REG_DWORD of exactly 4 bytes and REG_SZ are stored; everything else is refused.
    if (!data || dataSize != 4) return ERROR_ACCESS_DENIED;
    std::memcpy(&value.dword, data, 4);
  } else if (type == REG_SZ) {
    // The string ends at its first NUL or after dataSize bytes, whichever comes first.
    value.text.assign(reinterpret_cast<const char*>(data), data ? strnlen(reinterpret_cast<const char*>(data), dataSize) : 0);
  } else {
    return ERROR_ACCESS_DENIED;
  }
  // Holding the lock across read, change and write keeps concurrent sets in this process from
  // overwriting each other.
  std::lock_guard<std::mutex> guard(g_fileLock);
  const std::string file = winapi::RegistryFilePath();
  Hive hive = ReadHive(file);
  Key& k = hive[Lower(path)];
  if (k.path.empty()) k.path = path;
  k.values[Lower(value.name)] = value;
  return WriteHive(file, hive) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LSTATUS RegCloseKey(HKEY key) {
  std::string root;
  if (!key) return ERROR_INVALID_HANDLE;
  // The roots are constants, not allocations, so only OpenKey handles are freed.
  if (!RootName(key, &root)) delete reinterpret_cast<OpenKey*>(key);
  return ERROR_SUCCESS;
}

namespace winapi {

std::string RegistryFilePath() {
  // The order is BRANTEL_REGISTRY, then XDG_CONFIG_HOME, then HOME, then the current directory;
  // empty variables count as unset.
  if (const char* file = std::getenv("BRANTEL_REGISTRY"); file && *file) return file;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/brantel/registry.ini";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.config/brantel/registry.ini";
}

bool ReadRegistryDword(HKEY root, const char* subKey, const char* valueName, DWORD* value) {
  HKEY key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = sizeof(DWORD), data = 0;
  LSTATUS status = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  // *value is left untouched unless a 4-byte DWORD was read.
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(DWORD)) return false;
  *value = data;
  return true;
}

}  // namespace winapi
