/*
 * Parses the text settings used by the display back ends: a monitor layout written as WxH+X+Y
 * entries, and key=value display options. Both kinds of entry are split out by
 * detail::ForEachEntry. ParseMonitorLayout is all-or-nothing and reports the first bad entry.
 * ParseDisplayOptions applies what it understands, and logs and counts each entry it skips.
 */
#include "winapi/display_config.h"

#include <cstring>
#include <string_view>

#include "config_entries.h"
#include "winapi/debug_output.h"

namespace winapi {

namespace {

// Reads a decimal number of at most 6 digits at text[*at].
bool ReadNumber(std::string_view text, std::size_t* at, long* value) {
  // Reading stops after six digits. The result is false when no digit was read or when a seventh
  // digit follows, so 1234567 is rejected rather than split.
  std::size_t start = *at;
  long v = 0;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && *at - start < 6) v = v * 10 + (text[(*at)++] - '0');
  *value = v;
  return *at > start && (*at >= text.size() || text[*at] < '0' || text[*at] > '9');
}

bool ReadOffset(std::string_view text, std::size_t* at, long* value) {
  if (*at >= text.size() || (text[*at] != '+' && text[*at] != '-')) return false;
  const bool negative = text[(*at)++] == '-';
  if (!ReadNumber(text, at, value)) return false;
  if (negative) *value = -*value;
  // Example: +1920 gives 1920 and -100 gives -100. A value outside ±kMaxMonitorOffset fails.
  return *value >= -kMaxMonitorOffset && *value <= kMaxMonitorOffset;
}

bool ParseMonitor(std::string_view entry, RECT* rect) {
  std::size_t at = 0;
  long w, h, x, y;
  if (!ReadNumber(entry, &at, &w) || at >= entry.size() || entry[at++] != 'x') return false;
  if (!ReadNumber(entry, &at, &h) || !ReadOffset(entry, &at, &x) || !ReadOffset(entry, &at, &y)) return false;
  // Example: 1280x720+1920+0 becomes RECT{1920, 0, 3200, 720}. Trailing text, a zero side or a
  // side over kMaxMonitorSide fails.
  if (at != entry.size() || w < 1 || h < 1 || w > kMaxMonitorSide || h > kMaxMonitorSide) return false;
  *rect = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w), static_cast<LONG>(y + h)};
  return true;
}

bool ApplyOption(std::string_view entry, DisplayOptions* options) {
  const std::size_t eq = entry.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = entry.substr(0, eq), value = entry.substr(eq + 1);
  // driver and description accept any text up to kMaxDisplayOptionText. fourcc and depth accept
  // only the listed values. Any other key or value is refused and leaves options unchanged.
  if (key == "driver" || key == "description") {
    if (value.size() > kMaxDisplayOptionText) return false;
    (key == "driver" ? options->driver : options->description) = std::string(value);
  } else if (key == "fourcc" && (value == "UYVY" || value == "none")) {
    options->fourcc = value == "UYVY" ? DisplayFourcc::kUyvyOnly : DisplayFourcc::kNone;
  } else if (key == "depth" && (value == "24" || value == "32")) {
    options->depth = value == "24" ? 24 : 32;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseMonitorLayout(const char* text, std::vector<RECT>* monitors, std::string* error) {
  std::vector<RECT> parsed;
  std::string bad;
  // Null or empty text is an error, not an empty layout.
  if (!text || !*text) bad = "(empty)";
  if (text) {
    detail::ForEachEntry(text, [&](std::string_view entry) {
      RECT r;
      // Once an error is recorded, later entries are skipped so that the message names the first
      // bad one.
      if (!bad.empty()) return;
      if (static_cast<int>(parsed.size()) == kMaxMonitors) {
        bad = "more than " + std::to_string(kMaxMonitors) + " monitors";
      } else if (ParseMonitor(entry, &r)) {
        parsed.push_back(r);
      } else {
        bad = "'" + detail::Shown(entry) + "'";
      }
    });
  }
  if (!bad.empty()) {
    *error = "display: BRANTEL_MONITORS: bad monitor " + bad + " (expected WxH+X+Y, comma-separated)";
    return false;
  }
  *monitors = std::move(parsed);
  return true;
}

int ParseDisplayOptions(const char* text, DisplayOptions* options) {
  if (!text) return 0;
  int ignored = 0;
  detail::ForEachEntry(text, [&](std::string_view entry) {
    // Empty entries are skipped silently and are not counted.
    if (entry.empty() || ApplyOption(entry, options)) return;
    ++ignored;
    OutputDebugStringA(("display: BRANTEL_DISPLAY_OPTIONS: ignoring '" + detail::Shown(entry) + "'\n").c_str());
  });
  return ignored;
}

}  // namespace winapi
