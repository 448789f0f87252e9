// The line logic of the codec log sink: given each formatted piece of text,
// writes it unless it repeats the previous complete line, and reports the
// number of repeats before the next different line.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace brantel {

class CodecLogLines {
 public:
  using Writer = void (*)(const char* text);
  static constexpr std::size_t kLineSize = 1024;  // characters, with the terminator

  explicit CodecLogLines(Writer writer);

  // True when the next piece of text starts a new line (initially, and after
  // a piece that ended with a newline): it then gets the context prefix.
  bool AtLineStart() const { return m_lineStart; }

  // Takes one formatted piece (at most kLineSize - 1 characters are kept).
  void Add(const char* line);

 private:
  Writer m_writer;
  char m_previous[kLineSize] = {};
  char m_notice[kLineSize] = {};
  int m_repeats = 0;
  bool m_lineStart = true;
};

// Builds the text of one log call into line (kLineSize characters): the
// "[%s @ %p]" prefix when atLineStart and the context names a class, then the
// format, with every "%t" rewritten as " %", expanded with the arguments.
void FormatCodecLogLine(char* line, bool atLineStart, void* context, const char* format, va_list args);

}  // namespace brantel
