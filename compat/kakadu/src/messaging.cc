// Process-wide warning and error sinks and the line formatter.
#include "kakadu/kdu_messaging.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<kdu_message*> g_warning_sink{nullptr};
std::atomic<kdu_message*> g_error_sink{nullptr};

// The sinks are process-wide and a formatter keeps a line in progress, so one
// message at a time goes through them, whichever thread reports it.
std::mutex g_delivery;

void Deliver(kdu_message* sink, const char* text) {
  if (!sink) return;
  std::lock_guard<std::mutex> lock(g_delivery);
  sink->put_text(text);
  sink->flush(true);
}
}  // namespace

kdu_message_formatter::kdu_message_formatter(kdu_message* output, int max_line)
    : output_(output), max_line_(max_line > 1 ? static_cast<std::size_t>(max_line) : 79) {}

void kdu_message_formatter::EmitLine(std::size_t length) {
  std::string out = line_.substr(0, length);
  out.push_back('\n');
  std::size_t rest = length;
  while (rest < line_.size() && line_[rest] == ' ') ++rest;
  line_.erase(0, rest);
  if (output_) output_->put_text(out.c_str());
}

void kdu_message_formatter::put_text(const char* text) {
  for (const char* p = text; p && *p; ++p) {
    if (*p == '\n') {
      EmitLine(line_.size());
      continue;
    }
    line_.push_back(*p);
    if (line_.size() > max_line_) {
      std::size_t space = line_.rfind(' ', max_line_);
      EmitLine(space == std::string::npos || space == 0 ? max_line_ : space);
    }
  }
}

void kdu_message_formatter::flush(bool end_of_message) {
  if (!line_.empty()) EmitLine(line_.size());
  if (output_) output_->flush(end_of_message);
}

void kdu_customize_warnings(kdu_message* sink) { g_warning_sink.store(sink); }
void kdu_customize_errors(kdu_message* sink) { g_error_sink.store(sink); }

void kdu_issue_warning(const char* text) { Deliver(g_warning_sink.load(), text); }

void kdu_raise_error(const char* text) {
  Deliver(g_error_sink.load(), text);
  throw static_cast<kdu_exception>(KDU_ERROR_EXCEPTION);
}
