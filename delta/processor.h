// Processor features the library's paths depend on, tested once.
#pragma once

namespace brantel::quillet {

struct ProcessorFlags {
  bool sse = false;
  bool sse2 = false;
  bool integerSse = false;  // SSE or the extended MMX
  bool amd3DNow = false;
};

const ProcessorFlags& Processor();

}  // namespace brantel::quillet
