#include "panvex/codec_log_lines.h"

#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

namespace brantel {

CodecLogLines::CodecLogLines(Writer writer) : m_writer(writer) {}

void CodecLogLines::Add(const char* text) {
  char line[kLineSize];
  std::snprintf(line, sizeof line, "%s", text ? text : "");
  const std::size_t length = std::strlen(line);
  m_lineStart = length > 0 && line[length - 1] == '\n';

  // A complete line that repeats the previous one is only counted.
  if (m_lineStart && std::strcmp(line, m_previous) == 0) {
    ++m_repeats;
    return;
  }
  if (m_repeats > 0) {
    std::snprintf(m_notice, sizeof m_notice, "    Last message repeated %d times\n", m_repeats);
    m_repeats = 0;
    m_writer(m_notice);
  }
  m_writer(line);
  std::memcpy(m_previous, line, length + 1);
}

void FormatCodecLogLine(char* line, bool atLineStart, void* context, const char* format, va_list args) {
  constexpr std::size_t size = CodecLogLines::kLineSize;
  std::size_t used = 0;
  line[0] = '\0';
  // A codec-library context starts with a pointer to its class description.
  if (atLineStart && context) {
    const AVClass* avClass = *static_cast<const AVClass* const*>(context);
    if (avClass) {
      const char* name = avClass->item_name ? avClass->item_name(context) : avClass->class_name;
      std::snprintf(line, size, "[%s @ %p]", name ? name : "", context);
      used = std::strlen(line);
    }
  }

  // "%t" becomes " %" (the same length), as the codec library's own output
  // has always been rewritten here. On this platform an int conversion reads
  // the low half of the argument slot that a ptrdiff_t occupies.
  std::string rewritten = format ? format : "";
  for (std::size_t at = rewritten.find("%t"); at != std::string::npos; at = rewritten.find("%t", at + 2)) {
    rewritten[at] = ' ';
    rewritten[at + 1] = '%';
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(line + used, size - used, rewritten.c_str(), args);
#pragma GCC diagnostic pop
}

}  // namespace brantel
