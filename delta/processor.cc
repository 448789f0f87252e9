// Processor tests of the library, cached on first use. BRANTEL_CPU masks
// them like every other processor-dependent path (winapi::GetCpuFeatures).
#include <cpuid.h>

#include <winapi/cpu.h>

#include "processor.h"
#include "quillet/wavelet_utils.h"

namespace brantel::quillet {

namespace {

bool Extended3DNow() {
  unsigned a, b, c, d;
  if (__get_cpuid_max(0x80000000u, nullptr) < 0x80000001u) return false;
  __cpuid(0x80000001u, a, b, c, d);
  return (d >> 31) & 1;
}

}  // namespace

const ProcessorFlags& Processor() {
  static const ProcessorFlags flags = [] {
    const winapi::CpuFeatures& f = winapi::GetCpuFeatures();
    ProcessorFlags p;
    p.sse = f.sse;
    p.sse2 = f.sse2;
    p.integerSse = f.sse || f.mmxExt;
    // 3DNow! came with the MMX extensions; the plain mask hides both.
    p.amd3DNow = f.mmxExt && Extended3DNow();
    return p;
  }();
  return flags;
}

}  // namespace brantel::quillet

bool isSSEAvailable() { return brantel::quillet::Processor().sse; }
bool isSSE2Available() { return brantel::quillet::Processor().sse2; }
bool isISSEAvailable() { return brantel::quillet::Processor().integerSse; }
bool is3DNowAvailable() { return brantel::quillet::Processor().amd3DNow; }

bool OpenDelta() { return true; }
bool CloseDelta() { return true; }
