// Splitting of the comma-separated configuration strings of the environment
// (monitors, display options, display faults), with bounds.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace winapi::detail {

// Longest configuration string read; the rest is ignored.
constexpr std::size_t kMaxConfigText = 4096;

// Calls fn with each comma-separated entry, empty ones included.
template <typename Fn>
void ForEachEntry(const char* text, Fn fn) {
  const std::string_view all(text, strnlen(text, kMaxConfigText));
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = all.find(',', start);
    fn(all.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

// An entry as quoted in a message: cut short, since it is untrusted.
inline std::string Shown(std::string_view entry) { return std::string(entry.substr(0, 64)); }

}  // namespace winapi::detail
