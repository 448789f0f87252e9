// Instruction sets that kernel families come in, and the one way every family
// chooses: `XKernelsFor(isa)` returns the family's const table for a set (the
// plain entries, overridden by each set up to `isa` that the family has), and
// a cached `X()` returns XKernelsFor(ProcessKernelIsa()), chosen once.
// Comparison tests ask XKernelsFor() for every set KernelIsaSupported() allows.
#pragma once

#include <array>
#include <cstddef>

#include "winapi/cpu.h"

namespace brantel {

enum class KernelIsa { kPlain, kSse2, kSsse3, kAvx2 };

// Every set in ascending order, for loops in tests and benchmarks (internal
// linkage: each library keeps its own copy rather than exporting one).
constexpr KernelIsa kAllKernelIsas[] = {KernelIsa::kPlain, KernelIsa::kSse2, KernelIsa::kSsse3, KernelIsa::kAvx2};

inline const char* KernelIsaName(KernelIsa isa) {
  switch (isa) {
    case KernelIsa::kPlain: return "plain";
    case KernelIsa::kSse2: return "sse2";
    case KernelIsa::kSsse3: return "ssse3";
    case KernelIsa::kAvx2: return "avx2";
  }
  return "?";
}

// The best set a feature record allows (AVX2 there includes FMA and BMI2).
inline KernelIsa BestKernelIsa(const winapi::CpuFeatures& cpu) {
  if (cpu.avx2) return KernelIsa::kAvx2;
  if (cpu.ssse3) return KernelIsa::kSsse3;
  if (cpu.sse2) return KernelIsa::kSse2;
  return KernelIsa::kPlain;
}

// The set for this process: the processor's best after the BRANTEL_CPU mask.
inline KernelIsa ProcessKernelIsa() { return BestKernelIsa(winapi::GetCpuFeatures()); }

// Whether this processor can run a set, whatever the mask says (comparison
// tests run every set the hardware has).
inline bool KernelIsaSupported(KernelIsa isa) { return isa <= BestKernelIsa(winapi::DetectCpuFeatures()); }

// The tables of a family whose sets override single entries: Build(isa)
// fills the plain entries and overrides them set by set up to `isa`; each
// set's table is built once and kept (static storage, so callers may hold
// the reference).
template <class Table, Table (*Build)(KernelIsa)>
const Table& KernelTableFor(KernelIsa isa) {
  static const std::array<Table, std::size(kAllKernelIsas)> tables = [] {
    std::array<Table, std::size(kAllKernelIsas)> built{};
    for (std::size_t i = 0; i < built.size(); ++i) built[i] = Build(kAllKernelIsas[i]);
    return built;
  }();
  return tables[static_cast<std::size_t>(isa)];
}

}  // namespace brantel
