// The codec library's log sink: line prefix, "%t" rewrite, repeat counting,
// and its installation from the registry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "panvex/codec_log.h"
#include "panvex/codec_log_lines.h"
#include "winapi/debug_output.h"

extern "C" {
#include <libavutil/log.h>
}

namespace brantel {
namespace {

// Collect is a plain function pointer with no context, so it reaches the fixture's vector through
// this global. The fixture sets it in its constructor and clears it in its destructor.
std::vector<std::string>* g_written = nullptr;
void Collect(const char* text) { g_written->push_back(text); }

class LogLinesTest : public testing::Test {
 protected:
  LogLinesTest() { g_written = &written; }
  ~LogLinesTest() override { g_written = nullptr; }
  std::vector<std::string> written;
  // Every piece the line tracker outputs is passed to Collect and lands in written.
  CodecLogLines lines{&Collect};
};

TEST_F(LogLinesTest, RepeatedLineIsWrittenOnceThenCounted) {
  // The first of the four identical lines is written and the next three are only counted. The
  // different line then flushes the count as a note before itself.
  for (int i = 0; i < 4; ++i) lines.Add("frame too small\n");
  lines.Add("new line\n");
  const std::vector<std::string> expected = {"frame too small\n", "    Last message repeated 3 times\n",
                                             "new line\n"};
  EXPECT_EQ(written, expected);
}

TEST_F(LogLinesTest, PiecesWithoutNewlineAreNeverCounted) {
  lines.Add("part");
  EXPECT_FALSE(lines.AtLineStart());
  lines.Add("part");
  lines.Add("\n");
  EXPECT_TRUE(lines.AtLineStart());
  // Pieces without a newline are written as they come. This second "\n" matches the previous
  // complete piece, so it is held back as a repeat. The count of 1 is reported only when "x\n"
  // differs.
  lines.Add("\n");  // repeats the previous complete piece
  const std::vector<std::string> expected = {"part", "part", "\n"};
  EXPECT_EQ(written, expected);
  lines.Add("x\n");
  EXPECT_EQ(written.back(), "x\n");
  EXPECT_EQ(written[written.size() - 2], "    Last message repeated 1 times\n");
}

TEST_F(LogLinesTest, LongLinesAreCutToTheBuffer) {
  const std::string longLine(5000, 'a');
  lines.Add(longLine.c_str());
  ASSERT_EQ(written.size(), 1u);
  // The 5000-character input comes out as one piece of kLineSize - 1 characters, leaving room for
  // the terminating NUL.
  EXPECT_EQ(written[0].size(), CodecLogLines::kLineSize - 1);
}

// Turns plain varargs into the va_list that FormatCodecLogLine takes. The result is the buffer's
// text up to its NUL.
std::string Format(bool atLineStart, void* context, const char* format, ...) {
  char line[CodecLogLines::kLineSize];
  va_list args;
  va_start(args, format);
  FormatCodecLogLine(line, atLineStart, context, format, args);
  va_end(args);
  return line;
}

const char* DemoItemName(void*) { return "demo-item"; }

// Mirrors the libavutil convention that a logging context's first member is a pointer to its
// AVClass.
struct DemoContext {
  const AVClass* avClass;
};

TEST(CodecLogFormat, PrefixNamesTheContextAtLineStartOnly) {
  AVClass avClass{};
  avClass.class_name = "Demo";
  avClass.item_name = &DemoItemName;
  DemoContext context{&avClass};
  char pointer[32];
  std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(&context));
  // At a line start the prefix is "[item name @ context address]" with no space before the
  // message. It is left out when not at a line start, when the class pointer is null or when the
  // context is null.
  EXPECT_EQ(Format(true, &context, "value %d\n", 5), "[demo-item @ " + std::string(pointer) + "]value 5\n");
  EXPECT_EQ(Format(false, &context, "value %d\n", 5), "value 5\n");
  DemoContext noClass{nullptr};
  EXPECT_EQ(Format(true, &noClass, "plain\n"), "plain\n");
  EXPECT_EQ(Format(true, nullptr, "plain\n"), "plain\n");
}

TEST(CodecLogFormat, PercentTIsRewritten) {
  // Each %t conversion comes out with one space before the value, for signed (%td) and unsigned
  // (%tu) alike.
  EXPECT_EQ(Format(false, nullptr, "a%td|\n", 7), "a 7|\n");
  EXPECT_EQ(Format(false, nullptr, "%td|%tu\n", 7, 8u), " 7| 8\n");
}

TEST(CodecLogCallback, SwallowsExceptionsOfTheSink) {
  // Installs a sink that always throws and keeps the previous sink so it can be put back at the
  // end.
  auto previous = winapi::SetDebugOutputSink([](const char*) { throw std::runtime_error("sink down"); });
  struct Caller {
    static void Call(const char* format, ...) {
      va_list args;
      va_start(args, format);
      CodecLogCallback(nullptr, AV_LOG_ERROR, format, args);
      va_end(args);
    }
  };
  EXPECT_NO_THROW(Caller::Call("thrown away %s\n", "line"));
  winapi::SetDebugOutputSink(previous);
}

// The installation reads the registry once per process, so it is checked
// end to end in one test: the registry file switches it on, then a codec
// library log call arrives on the debug output.
TEST(CodecLogCallback, InstalledWhenTheRegistrySaysSo) {
  // The file name carries the process id, so concurrent test runs do not share a registry file.
  const auto registry = std::filesystem::temp_directory_path() / ("panvex_registry_" + std::to_string(getpid()));
  {
    std::ofstream file(registry);
    file << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brantel Technologies\\LumeiraAV]\nLogAVcodec=dword:1\n";
  }
  // The final argument 1 makes setenv overwrite any value already set in the environment.
  setenv("BRANTEL_REGISTRY", registry.c_str(), 1);
  winapi::CapturedDebugOutput captured;
  InitialiseCodecLibrary();
  InitialiseCodecLibrary();  // only the first call acts
  av_log(nullptr, AV_LOG_ERROR, "routed %d\n", 42);
  av_log(nullptr, AV_LOG_ERROR, "routed %d\n", 42);
  av_log(nullptr, AV_LOG_ERROR, "other\n");
  // Restores libavutil's default callback so later tests are not routed through the installed one.
  av_log_set_callback(av_log_default_callback);
  std::filesystem::remove(registry);
  // The second identical line is only counted. Its note is written when "other" arrives.
  EXPECT_EQ(captured.Text(), "routed 42\n    Last message repeated 1 times\nother\n");
}

}  // namespace
}  // namespace brantel
