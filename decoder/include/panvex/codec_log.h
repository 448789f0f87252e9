// Routing of the codec library's (FFmpeg's) log lines to the debugger output
// channel, switched on by the registry value "LogAVcodec".
#pragma once

#include <cstdarg>

namespace brantel {

// One-time set-up of the codec library for the decoders that use it; the
// first of them to be constructed calls it, later calls do nothing. Reads
// the DWORD "LogAVcodec" under HKEY_LOCAL_MACHINE
// "SOFTWARE\Brantel Technologies\LumeiraAV" (missing counts as 0) and, when
// it is not 0, installs CodecLogCallback as the codec library's log sink.
void InitialiseCodecLibrary();

// The log sink, in the codec library's callback shape (context, level,
// format, arguments); the level is ignored. Lines start with
// "[<item name> @ <context>]" when the context names a class, runs of the
// same complete line are written once followed by
// "    Last message repeated N times\n", and everything goes to
// OutputDebugStringA. It never throws.
void CodecLogCallback(void* context, int level, const char* format, va_list args);

}  // namespace brantel
