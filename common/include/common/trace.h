// Diagnostic trace lines on the debugger output channel, gated by a bit mask
// that an administrator sets in the registry:
//   HKEY_LOCAL_MACHINE\Software\Brantel Technologies\TRELLISX\<module word>, "Level"
// Each library that traces owns one TraceChannel (its own mask, read once at
// load). Every statement tests its bit before it formats anything, so with the
// mask at 0 a statement costs one load and one bit test.
//
// Every line is formatted into a 256-byte buffer on the caller's stack and
// sent with one OutputDebugStringA call; longer lines are cut at 255
// characters.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "winapi/types.h"

namespace brantel::trace {

enum : std::uint32_t {
  LOG_ERROR = 1,  // [ERROR] lines
  LOG_TRACE = 2,  // [TRACE] and [ENTRY] lines
  LOG_STAT = 4,   // [STAT] lines
};

constexpr unsigned kLineCapacity = 256;

// The registry prefix to which a library appends its module word.
inline constexpr const char* kRegistryPrefix = "Software\\Brantel Technologies\\TRELLISX\\";

// Reads "Level" under the prefix plus moduleWord; 0 when the key or value is
// missing or is not a 4-byte value.
std::uint32_t ReadTraceLevel(const char* moduleWord);

// Formats into a 256-byte buffer (bounded, truncating) and hands it to the
// debugger output channel.
void EmitLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

class TraceChannel {
 public:
  // Reads the mask from the registry.
  explicit TraceChannel(const char* moduleWord) : mask_(ReadTraceLevel(moduleWord)) {}
  // A channel with a given mask (tests, tools).
  explicit TraceChannel(std::uint32_t mask) : mask_(mask) {}

  std::uint32_t mask() const { return mask_; }
  bool On(std::uint32_t bit) const { return (mask_ & bit) != 0; }

  // [TRACE]: entry into a function (the Vidora form).
  void Function(const char* file, int line, const char* function) const {
    if (On(LOG_TRACE)) EmitLine("  [TRACE] file: %s  line: %d function: %s\n", file, line, function);
  }
  // [ENTRY]: a named step, or a bare position (the Zephane form).
  void Entry(const char* file, int line, const char* step) const {
    if (On(LOG_TRACE)) EmitLine("  [ENTRY] file: %s  line: %d  %s\n", file, line, step);
  }
  void Entry(const char* file, int line) const {
    if (On(LOG_TRACE)) EmitLine("  [ENTRY] file: %s  line: %d\n", file, line);
  }

  // [ERROR]: with a message, bare (a failure caught at a library boundary),
  // with a result code in hexadecimal (Vidora) or decimal (Zephane).
  void Error(const char* file, int line, const char* message) const {
    if (On(LOG_ERROR)) EmitLine("[ERROR] file: %s  line: %d  %s\n", file, line, message);
  }
  void Error(const char* file, int line) const {
    if (On(LOG_ERROR)) EmitLine("[ERROR] file: %s  line: %d\n", file, line);
  }
  void ErrorHex(const char* file, int line, long code) const {
    if (On(LOG_ERROR)) EmitLine("[ERROR] file: %s  line: %d  %8x\n", file, line, static_cast<unsigned>(code));
  }
  void ErrorCode(const char* file, int line, int code) const {
    if (On(LOG_ERROR)) EmitLine("[ERROR] file: %s  line: %d  %d\n", file, line, code);
  }

  // [STAT]: the name and value of an argument or variable. The overload
  // chooses the printed form: %d, %u, %ld, %lu, %p, %s, "true"/"false", the
  // rectangle form; Flags() prints %X.
  void Stat(const char* file, int line, const char* name, int value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %d\n", file, line, name, value);
  }
  void Stat(const char* file, int line, const char* name, unsigned value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %u\n", file, line, name, value);
  }
  void Stat(const char* file, int line, const char* name, long value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %ld\n", file, line, name, value);
  }
  void Stat(const char* file, int line, const char* name, unsigned long value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %lu\n", file, line, name, value);
  }
  void Stat(const char* file, int line, const char* name, const void* value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %p\n", file, line, name, value);
  }
  void Stat(const char* file, int line, const char* name, const char* value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %s\n", file, line, name, value);
  }
  void Stat(const char* file, int line, const char* name, bool value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %s\n", file, line, name, value ? "true" : "false");
  }
  void Stat(const char* file, int line, const char* name, const RECT& r) const {
    if (On(LOG_STAT))
      EmitLine("    [STAT] file: %s  line: %d  %s = (Left: %ld - Top: %ld - Right: %ld - Bottom: %ld \n", file, line,
               name, static_cast<long>(r.left), static_cast<long>(r.top), static_cast<long>(r.right),
               static_cast<long>(r.bottom));
  }
  // Any other pointer prints as %p.
  template <typename T>
  void Stat(const char* file, int line, const char* name, T* value) const {
    Stat(file, line, name, static_cast<const void*>(value));
  }
  void Flags(const char* file, int line, const char* name, unsigned value) const {
    if (On(LOG_STAT)) EmitLine("    [STAT] file: %s  line: %d  %s = %X\n", file, line, name, value);
  }

 private:
  std::uint32_t mask_;
};

}  // namespace brantel::trace
