/*
 * Reads the MMX-extension flag from the CPU features at each call.
 */
#include "filters/kernel_isa.h"

#include "winapi/cpu.h"

namespace brantel::vidora {

bool HasMmxExtensions() { return winapi::GetCpuFeatures().mmxExt; }

}  // namespace brantel::vidora
