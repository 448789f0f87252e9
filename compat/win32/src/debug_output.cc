/*
 * Routes OutputDebugStringA text through one process-wide channel guarded by a mutex. An installed
 * sink gets every string; with no sink, text goes to a default destination that is chosen once
 * from BRANTEL_DEBUG_OUTPUT. CapturedDebugOutput installs a sink that appends to its own buffer,
 * and restores the previous sink when destroyed, so captures nest in stack order.
 */
#include "winapi/debug_output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct Channel {
  std::mutex lock;
  winapi::DebugSink sink;   // installed by a caller; empty: the default below
  bool defaultChosen = false;
  FILE* defaultFile = nullptr;  // stderr, a file, or null (discard)
};

Channel& channel() {
  // Never deleted, so calls made during static destruction still find a valid channel.
  static Channel* c = new Channel;  // lives to the end of the process
  return *c;
}

// BRANTEL_DEBUG_OUTPUT chooses the default destination once.
FILE* DefaultDestination(Channel& c) {
  if (!c.defaultChosen) {
    c.defaultChosen = true;
    const char* where = std::getenv("BRANTEL_DEBUG_OUTPUT");
    // Only the exact value stderr, or file: followed by a non-empty path, selects an output. An
    // unset variable, any other value or a failed fopen leaves defaultFile null, and text is then
    // discarded.
    if (where && std::strcmp(where, "stderr") == 0) {
      c.defaultFile = stderr;
    } else if (where && std::strncmp(where, "file:", 5) == 0 && where[5]) {
      c.defaultFile = std::fopen(where + 5, "a");
    }
  }
  return c.defaultFile;
}

}  // namespace

void OutputDebugStringA(const char* text) {
  if (!text) return;
  Channel& c = channel();
  std::lock_guard<std::mutex> guard(c.lock);
  // The sink runs while the channel's non-recursive lock is held, so a sink must not call
  // OutputDebugStringA or SetDebugOutputSink itself.
  if (c.sink) {
    c.sink(text);
    return;
  }
  if (FILE* f = DefaultDestination(c)) {
    std::fputs(text, f);
    std::fflush(f);
  }
}

namespace winapi {

DebugSink SetDebugOutputSink(DebugSink sink) {
  Channel& c = channel();
  std::lock_guard<std::mutex> guard(c.lock);
  DebugSink previous = std::move(c.sink);
  c.sink = std::move(sink);
  return previous;
}

struct CapturedDebugOutput::State {
  mutable std::mutex lock;
  std::string text;
};

CapturedDebugOutput::CapturedDebugOutput() : state_(new State) {
  State* s = state_;
  // The lambda holds a raw State pointer. The destructor restores the previous sink under the
  // channel lock before deleting state_, so no call into this sink can still be running or start
  // afterwards.
  previous_ = SetDebugOutputSink([s](const char* text) {
    std::lock_guard<std::mutex> guard(s->lock);
    s->text += text;
  });
}

CapturedDebugOutput::~CapturedDebugOutput() {
  SetDebugOutputSink(std::move(previous_));
  delete state_;
}

std::string CapturedDebugOutput::Text() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->text;
}

void CapturedDebugOutput::Clear() {
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->text.clear();
}

}  // namespace winapi
