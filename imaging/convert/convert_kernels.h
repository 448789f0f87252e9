// The kernel tables of the conversion unit, one per kernel set; the one in use
// is chosen once when the library loads (brantel::ProcessKernelIsa(), so
// BRANTEL_CPU=plain selects the plain references). Each SIMD entry is wrapped
// so that it converts the whole blocks of a row and hands the rest of the row
// to the plain version: callers pass any length.
#pragma once

#include "common/kernel_isa.h"
#include "convert/packed_planar_rows.h"
#include "convert/rgb24_rgb32_rows.h"
#include "convert/yuv_rgb_rows.h"

namespace brantel::vidora {

struct ConvertKernels {
  MergeUyvyRowFn mergeUyvy = MergeUyvyRow_C;
  SplitUyvyLumaRowFn splitUyvyLuma = SplitUyvyLumaRow_C;
  SplitUyvyChromaRowFn splitUyvyChroma = SplitUyvyChromaRow_C;
  UyvyToRgb32RowFn uyvyToRgb32 = UyvyToRgb32Row_C;
  // The same bytes, written past the cache where the processor allows
  // (ConvertYUV2RGBFast with MMX extensions; a store fence follows).
  UyvyToRgb32RowFn uyvyToRgb32Stream = UyvyToRgb32Row_C;
  UyvyToRgb24RowFn uyvyToRgb24 = UyvyToRgb24Row_C;
  I420ToRgb32RowFn i420ToRgb32 = I420ToRgb32Row_C;
  I420ToRgb24RowFn i420ToRgb24 = I420ToRgb24Row_C;
  Rgb24ToRgb32RowFn rgb24ToRgb32 = Rgb24ToRgb32Row_C;
};

// The table of a set: plain entries, overridden by SSE2, SSSE3 and AVX2 up to
// `isa`, in ascending order.
const ConvertKernels& ConvertKernelsFor(KernelIsa isa);

// The table of this process.
const ConvertKernels& Convert();

// The processor features that gate the 8-bit UYVY to RGB conversions (their
// results, not a kernel choice): ConvertYUV2RGBFast runs with MMX or MMX
// extensions, ConvertYUV2RGB24Fast with MMX. Read at each call, so tests can
// switch them with winapi::SetCpuFeaturesForTesting().
bool ConvertHasMmx();
bool ConvertHasMmxExtensions();

}  // namespace brantel::vidora
