#include "arguments.h"

#include <cstdlib>

namespace brantel::tool {

namespace {

// The number at text, with *end just past it; false when there is none or
// it lies outside lo .. hi (strtol saturates, so huge values fall outside).
bool ParseLeadingInt(const char* text, int lo, int hi, int* out, const char** end) {
  char* stop = nullptr;
  const long v = std::strtol(text, &stop, 10);
  if (stop == text || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  *end = stop;
  return true;
}

}  // namespace

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && std::string_view(s).substr(s.size() - tail.size()) == tail;
}

bool ParseInt(const char* text, int lo, int hi, int* out) {
  if (!text) return false;
  int v = 0;
  const char* end = nullptr;
  if (!ParseLeadingInt(text, lo, hi, &v, &end) || *end != '\0') return false;
  *out = v;
  return true;
}

bool ParseSize(const char* text, int minSide, int maxSide, int* width, int* height) {
  if (!text) return false;
  int w = 0, h = 0;
  const char* end = nullptr;
  if (!ParseLeadingInt(text, minSide, maxSide, &w, &end) || *end != 'x') return false;
  if (!ParseLeadingInt(end + 1, minSide, maxSide, &h, &end) || *end != '\0') return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace brantel::tool
