#include "panvex/codec_log.h"

#include <mutex>

#include "panvex/codec_log_lines.h"
#include "winapi/debug_output.h"
#include "winapi/registry.h"

extern "C" {
#include <libavutil/log.h>
}

namespace brantel {

void InitialiseCodecLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    DWORD logCodecLibrary = 0;
    if (!winapi::ReadRegistryDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brantel Technologies\\LumeiraAV", "LogAVcodec",
                                   &logCodecLibrary))
      logCodecLibrary = 0;
    if (logCodecLibrary != 0) av_log_set_callback(&CodecLogCallback);
    // The codec library registers its codecs itself: there is nothing more to
    // set up.
  });
}

void CodecLogCallback(void* context, int, const char* format, va_list args) {
  try {
    // The codec library logs from every decoding thread; the line state is
    // shared, so one call at a time.
    static std::mutex lock;
    static CodecLogLines lines(&OutputDebugStringA);
    std::lock_guard<std::mutex> guard(lock);
    char line[CodecLogLines::kLineSize];
    FormatCodecLogLine(line, lines.AtLineStart(), context, format, args);
    lines.Add(line);
  } catch (...) {
    // A log line is never worth a failed decode.
  }
}

}  // namespace brantel
