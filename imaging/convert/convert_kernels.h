// The kernel table of the conversion unit: chosen once when the library loads
// from the processor's features (winapi::GetCpuFeatures(), so BRANTEL_CPU=plain
// selects the plain references), and read-only afterwards. Each SIMD entry is
// wrapped so that it converts the whole blocks of a row and hands the rest of
// the row to the plain version: callers pass any length.
#pragma once

#include "convert/packed_planar_rows.h"
#include "convert/yuv_rgb_rows.h"
#include "winapi/cpu.h"

namespace brantel::vidora {

struct ConvertKernels {
  // The processor features that gate the 8-bit UYVY to RGB conversions:
  // ConvertYUV2RGBFast runs with either, ConvertYUV2RGB24Fast with MMX.
  bool cpuHasMmx = false;
  bool cpuHasMmxExt = false;

  MergeUyvyRowFn mergeUyvy = MergeUyvyRow_C;
  SplitUyvyLumaRowFn splitUyvyLuma = SplitUyvyLumaRow_C;
  SplitUyvyChromaRowFn splitUyvyChroma = SplitUyvyChromaRow_C;
  UyvyToRgb32RowFn uyvyToRgb32 = UyvyToRgb32Row_C;
  // The same bytes, written past the cache where the processor allows
  // (ConvertYUV2RGBFast with MMX extensions; a store fence follows).
  UyvyToRgb32RowFn uyvyToRgb32Stream = UyvyToRgb32Row_C;
  UyvyToRgb24RowFn uyvyToRgb24 = UyvyToRgb24Row_C;
  I420ToRgb32RowFn i420ToRgb32 = I420ToRgb32Row_C;
};

// The table for a feature set: plain entries, overridden by each instruction
// set the features allow, in ascending order.
ConvertKernels SelectConvertKernels(const winapi::CpuFeatures& cpu);

// The table in use.
const ConvertKernels& Kernels();

// Replaces the table in use (tests that compare processor paths); returns the
// previous one. Not for use while other threads convert.
ConvertKernels SetConvertKernelsForTesting(const ConvertKernels& kernels);

}  // namespace brantel::vidora
