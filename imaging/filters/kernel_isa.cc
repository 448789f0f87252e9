#include "filters/kernel_isa.h"

#include "winapi/cpu.h"

namespace brantel::vidora {

KernelIsa ChosenKernelIsa() {
  static const KernelIsa chosen = [] {
    const winapi::CpuFeatures& f = winapi::GetCpuFeatures();
    if (f.avx2) return KernelIsa::kAvx2;
    if (f.sse2) return KernelIsa::kSse2;
    return KernelIsa::kPlain;
  }();
  return chosen;
}

bool KernelIsaSupported(KernelIsa isa) {
  static const winapi::CpuFeatures hardware = winapi::DetectCpuFeatures();
  switch (isa) {
    case KernelIsa::kPlain: return true;
    case KernelIsa::kSse2: return hardware.sse2;
    case KernelIsa::kAvx2: return hardware.avx2;
  }
  return false;
}

const char* KernelIsaName(KernelIsa isa) {
  switch (isa) {
    case KernelIsa::kPlain: return "plain";
    case KernelIsa::kSse2: return "sse2";
    case KernelIsa::kAvx2: return "avx2";
  }
  return "?";
}

bool HasMmxExtensions() { return winapi::GetCpuFeatures().mmxExt; }

}  // namespace brantel::vidora
