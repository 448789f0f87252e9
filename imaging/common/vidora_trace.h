// The Vidora library's trace channel: its mask is read from
// "Software\Brantel Technologies\TRELLISX\Vidora" when the library loads.
//
// Each source unit names itself once, e.g.
//   static constexpr const char* kUnit = ".\\filters.cpp";
// and traces with VIDORA_TRACE_FUNCTION(kUnit, "BrightnessFilter") and
// VIDORA_STAT(kUnit, "width", width), which record the source line.
#pragma once

#include "common/trace.h"

namespace brantel::vidora {

const trace::TraceChannel& Trace();

}  // namespace brantel::vidora

#define VIDORA_TRACE_FUNCTION(unit, name) ::brantel::vidora::Trace().Function(unit, __LINE__, name)
#define VIDORA_ENTRY(unit, step) ::brantel::vidora::Trace().Entry(unit, __LINE__, step)
#define VIDORA_STAT(unit, name, value) ::brantel::vidora::Trace().Stat(unit, __LINE__, name, value)
#define VIDORA_FLAGS(unit, name, value) ::brantel::vidora::Trace().Flags(unit, __LINE__, name, value)
#define VIDORA_ERROR(unit, ...) ::brantel::vidora::Trace().Error(unit, __LINE__, ##__VA_ARGS__)
#define VIDORA_ERROR_CODE(unit, code) ::brantel::vidora::Trace().ErrorHex(unit, __LINE__, code)
