#include "winapi/cpu.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace winapi {

CpuFeatures DetectCpuFeatures() {
  __builtin_cpu_init();
  CpuFeatures f;
  f.mmx = __builtin_cpu_supports("mmx");
  f.sse = __builtin_cpu_supports("sse");
  f.mmxExt = f.sse;  // every SSE processor has the MMX extensions
  f.sse2 = __builtin_cpu_supports("sse2");
  f.ssse3 = __builtin_cpu_supports("ssse3");
  f.sse41 = __builtin_cpu_supports("sse4.1");
  // The AVX2 level is what the *_avx2.cc kernels are compiled for: AVX2 with
  // FMA and BMI2 (__builtin_cpu_supports also checks that the OS saves YMM).
  f.avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
  return f;
}

CpuFeatures MaskCpuFeatures(CpuFeatures f, const char* mask) {
  if (!mask) return f;
  // Levels in ascending order; a mask keeps everything up to its level.
  int level;
  if (std::strcmp(mask, "plain") == 0) level = 0;
  else if (std::strcmp(mask, "sse2") == 0) level = 1;
  else if (std::strcmp(mask, "ssse3") == 0) level = 2;
  else if (std::strcmp(mask, "sse41") == 0) level = 3;
  else if (std::strcmp(mask, "avx2") == 0) level = 4;
  else return f;
  if (level < 1) f.mmxExt = f.sse = f.sse2 = false;
  if (level < 2) f.ssse3 = false;
  if (level < 3) f.sse41 = false;
  if (level < 4) f.avx2 = false;
  return f;
}

namespace {
std::mutex g_lock;
bool g_ready = false;
CpuFeatures g_features;
}  // namespace

const CpuFeatures& GetCpuFeatures() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_ready) {
    g_features = MaskCpuFeatures(DetectCpuFeatures(), std::getenv("BRANTEL_CPU"));
    g_ready = true;
  }
  return g_features;
}

CpuFeatures SetCpuFeaturesForTesting(const CpuFeatures& features) {
  GetCpuFeatures();
  std::lock_guard<std::mutex> guard(g_lock);
  CpuFeatures previous = g_features;
  g_features = features;
  return previous;
}

}  // namespace winapi
