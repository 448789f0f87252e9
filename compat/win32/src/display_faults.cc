/*
 * Keeps a table of injected display faults. The table is read from BRANTEL_DISPLAY_FAULTS on first
 * use, or replaced by SetDisplayFaults. Standing faults (no-d3d, no-enumerate-ex) are only checked
 * by DisplayFaultActive. One-shot faults name a kind, a point and a call number, as in
 * device-lost@present:3. DisplayFaultDue counts calls at each point and returns a fault when the
 * count matches an unfired entry, then marks that entry fired. One mutex guards the entries, the
 * counters and the lazy load.
 */
#include "winapi/display_faults.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "config_entries.h"
#include "winapi/debug_output.h"

namespace winapi {

namespace {

constexpr int kPoints = 5;

struct Entry {
  DisplayFault fault;
  int point;   // DisplayFaultPoint, or -1 for a standing fault
  long call;   // 1-based call at that point
  bool fired;
};

struct Table {
  std::mutex lock;
  bool loaded = false;  // from the environment or SetDisplayFaults
  std::vector<Entry> entries;
  long calls[kPoints] = {};
};

Table& table() {
  static auto* t = new Table;
  return *t;
}

bool ParseCall(std::string_view text, long* call) {
  // Accepts one to ten digits only; the value must lie in 1..kMaxDisplayFaultCall.
  if (text.empty() || text.size() > 10) return false;
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *call = n;
  return n >= 1 && n <= kMaxDisplayFaultCall;
}

bool ParseEntry(std::string_view entry, Entry* out) {
  if (entry == "no-d3d" || entry == "no-enumerate-ex") {
    *out = Entry{entry == "no-d3d" ? DisplayFault::kNoDirect3D : DisplayFault::kNoEnumerateEx, -1, 0, false};
    return true;
  }
  const std::size_t at = entry.find('@');
  if (at == std::string_view::npos) return false;
  const std::string_view kind = entry.substr(0, at);
  std::string_view point = entry.substr(at + 1);
  // Without :N the fault fires at the first call, so surface-lost@blt means surface-lost@blt:1.
  long call = 1;
  const std::size_t colon = point.find(':');
  if (colon != std::string_view::npos) {
    if (!ParseCall(point.substr(colon + 1), &call)) return false;
    point = point.substr(0, colon);
  }
  // Each point's position in this list is its index. DisplayFaultDue compares that index with the
  // integer value of a DisplayFaultPoint, so the two orders must agree.
  static constexpr std::string_view kPointNames[kPoints] = {"lock", "unlock", "blt", "present", "create"};
  int p = 0;
  while (p < kPoints && kPointNames[p] != point) ++p;
  if (p == kPoints) return false;
  if (kind == "surface-lost") {
    *out = Entry{DisplayFault::kSurfaceLost, p, call, false};
  } else if (kind == "device-lost") {
    *out = Entry{DisplayFault::kDeviceLost, p, call, false};
  } else {
    return false;
  }
  return true;
}

// The caller holds the table's lock.
int Load(Table& t, const char* text) {
  // The table is marked loaded before parsing, so the environment is not read again even when the
  // text is empty or entirely invalid. All counters restart at zero.
  t.loaded = true;
  t.entries.clear();
  for (long& c : t.calls) c = 0;
  if (!text || !*text) return 0;
  int ignored = 0;
  detail::ForEachEntry(text, [&](std::string_view entry) {
    Entry e;
    // Entries beyond kMaxDisplayFaults are ignored, and the logged message names the limit.
    const bool room = static_cast<int>(t.entries.size()) < kMaxDisplayFaults;
    if (room && ParseEntry(entry, &e)) {
      t.entries.push_back(e);
      return;
    }
    ++ignored;
    OutputDebugStringA(("display: BRANTEL_DISPLAY_FAULTS: ignoring '" + detail::Shown(entry) + "'" +
                        (room ? "" : " (more than " + std::to_string(kMaxDisplayFaults) + " faults)") + "\n")
                           .c_str());
  });
  return ignored;
}

Table& Loaded() {
  Table& t = table();
  if (!t.loaded) Load(t, std::getenv("BRANTEL_DISPLAY_FAULTS"));
  return t;
}

}  // namespace

DisplayFault DisplayFaultDue(DisplayFaultPoint point) {
  const int p = static_cast<int>(point);
  if (p < 0 || p >= kPoints) return DisplayFault::kNone;
  std::lock_guard<std::mutex> guard(table().lock);
  Table& t = Loaded();
  // Counting stops at kMaxDisplayFaultCall, so the counter cannot overflow.
  if (t.calls[p] < kMaxDisplayFaultCall) ++t.calls[p];
  for (Entry& e : t.entries) {
    // Returns at the first match, so one call yields at most one fault.
    if (e.point == p && e.call == t.calls[p] && !e.fired) {
      e.fired = true;
      return e.fault;
    }
  }
  return DisplayFault::kNone;
}

bool DisplayFaultActive(DisplayFault standing) {
  std::lock_guard<std::mutex> guard(table().lock);
  for (const Entry& e : Loaded().entries)
    if (e.point < 0 && e.fault == standing) return true;
  return false;
}

int SetDisplayFaults(const char* text) {
  std::lock_guard<std::mutex> guard(table().lock);
  // Replaces every entry and resets all counters, then returns the number of ignored entries.
  return Load(table(), text);
}

}  // namespace winapi
