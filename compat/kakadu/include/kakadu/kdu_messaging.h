// Message sinks: warnings and errors of the SDK go to replaceable,
// process-wide sinks. An error always ends the current operation with a
// kdu_exception after its text was delivered, whatever the sink does.
#pragma once

#include "kakadu/kdu_elementary.h"

#include <string>

class kdu_message {
 public:
  virtual ~kdu_message() = default;
  virtual void put_text(const char* text) = 0;
  // end_of_message is true when a complete message has been delivered.
  virtual void flush(bool end_of_message = false) { (void)end_of_message; }
};

// Formats text into lines of at most max_line characters (breaking at spaces)
// and hands them to another sink.
class kdu_message_formatter : public kdu_message {
 public:
  explicit kdu_message_formatter(kdu_message* output, int max_line = 79);
  void put_text(const char* text) override;
  void flush(bool end_of_message = false) override;

 private:
  void EmitLine(std::size_t length);

  kdu_message* output_;
  std::size_t max_line_;
  std::string line_;
};

// Installs the process-wide sinks (null: messages are dropped). The sinks are
// not owned and must outlive every decode that may report through them.
void kdu_customize_warnings(kdu_message* sink);
void kdu_customize_errors(kdu_message* sink);

// Delivers a warning to the warning sink.
void kdu_issue_warning(const char* text);
// Delivers an error to the error sink, then throws KDU_ERROR_EXCEPTION.
[[noreturn]] void kdu_raise_error(const char* text);
