// The debugger output channel. OutputDebugStringA hands one text to the
// process-wide sink: discarded by default, written to stderr with
// BRANTEL_DEBUG_OUTPUT=stderr, appended to a file with
// BRANTEL_DEBUG_OUTPUT=file:PATH. Tests install a capturing sink.
#pragma once

#include <functional>
#include <string>

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
void OutputDebugStringA(const char* text);
}  // extern "C"

namespace winapi {

using DebugSink = std::function<void(const char* text)>;

// Replaces the sink; an empty function restores the one chosen by the
// environment. Returns the previous sink (empty when it was the default).
DebugSink SetDebugOutputSink(DebugSink sink);

// A sink that collects every text in order, installed for the life of the
// object; used by tests.
class CapturedDebugOutput {
 public:
  CapturedDebugOutput();
  ~CapturedDebugOutput();
  CapturedDebugOutput(const CapturedDebugOutput&) = delete;
  CapturedDebugOutput& operator=(const CapturedDebugOutput&) = delete;

  std::string Text() const;
  void Clear();

 private:
  struct State;
  State* state_;
  DebugSink previous_;
};

}  // namespace winapi
