// Process-wide state of the Strata library, set up when the library is
// loaded: the trace channel (mask from "...\TRELLISX\Strata"), the load lock
// of the engine pool, and whether the processor has SSE2 (which the noise
// filters need).
#pragma once

#include <winapi/critical_section.h>

#include "common/trace.h"

namespace brantel::zephane {

const brantel::trace::TraceChannel& Trace();
winapi::CriticalSection& LoadLock();
bool HasSse2();

}  // namespace brantel::zephane

// Every source unit names itself once (kUnit = ".\\strata_decoder.cpp") and
// traces with these, which record the source line.
#define ZEPHANE_ENTRY(unit, step) ::brantel::zephane::Trace().Entry(unit, __LINE__, step)
#define ZEPHANE_STAT(unit, name, value) ::brantel::zephane::Trace().Stat(unit, __LINE__, name, value)
#define ZEPHANE_ERROR(unit, ...) ::brantel::zephane::Trace().Error(unit, __LINE__, ##__VA_ARGS__)
#define ZEPHANE_ERROR_CODE(unit, code) ::brantel::zephane::Trace().ErrorCode(unit, __LINE__, code)
