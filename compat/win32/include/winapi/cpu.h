// Processor features, tested once with CPUID and cached. BRANTEL_CPU masks
// them so that every processor-dependent path can be selected for tests:
//   BRANTEL_CPU=plain   no MMX extensions, no SSE or later (MMX is kept)
//   BRANTEL_CPU=sse2    nothing above SSE2; likewise ssse3, sse41, avx2
//   unset or "native"   everything the processor reports
#pragma once

namespace winapi {

struct CpuFeatures {
  bool mmx = false;
  bool mmxExt = false;  // MMX extensions (integer SSE)
  bool sse = false;
  bool sse2 = false;
  bool ssse3 = false;
  bool sse41 = false;
  bool avx2 = false;  // with FMA and BMI2
};

// The features after the mask. Thread-safe; computed on first use.
const CpuFeatures& GetCpuFeatures();

// What the processor reports, without the mask.
CpuFeatures DetectCpuFeatures();

// Applies a mask word ("plain", "sse2", "ssse3", "sse41", "avx2", "native") to
// a feature set; an unknown word leaves it unchanged.
CpuFeatures MaskCpuFeatures(CpuFeatures features, const char* mask);

// Replaces the cached features (tests); returns the previous ones. Libraries
// that cache their own choice at start-up are not affected.
CpuFeatures SetCpuFeaturesForTesting(const CpuFeatures& features);

}  // namespace winapi
