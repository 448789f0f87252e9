// Conversion of the synthesised Y, U and V planes into packed 4:2:2 pixels in
// the byte order U Y0 V Y1.
//
// Each sample becomes a byte: arithmetic shift right by 6, clamp to -128 ..
// 127, add 128. Two chroma rules exist, and pictures of the system were made
// with both, depending on the processor:
//   plain      every sample as just said;
//   streaming  a U or V sample that is 0 or negative first gets 31 added
//              (saturating at 32767), so -31 .. 0 round to byte 128 instead
//              of 127. Luma is the same on both. This is the rule of
//              processors with SSE or the extended MMX, i.e. every x86-64;
//              BRANTEL_CPU=plain selects the plain rule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::ondrel {

enum class ChromaRule { kPlain, kStreaming };

// One output row of `pairs` pixel pairs: Y0 = y[2j], Y1 = y[2j + 1],
// U = u[j], V = v[j]; writes 4 * pairs bytes.
using PackUyvyRowFn = void (*)(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs);

void PackUyvyRowPlain_C(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs);
void PackUyvyRowStreaming_C(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs);
// SSE2, eight pairs per step.
void PackUyvyRowPlain_SSE2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs);
void PackUyvyRowStreaming_SSE2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs);
// AVX2, sixteen pairs per step.
void PackUyvyRowPlain_AVX2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs);
void PackUyvyRowStreaming_AVX2(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs);

// Single-sample conversions (the definition of the rules).
uint8_t LumaByte(int16_t sample);
uint8_t ChromaByte(int16_t sample, ChromaRule rule);

// The row kernels of a set, one per rule. Every kernel writes with ordinary
// stores: the picture is read again soon and fits the caches.
struct OutputKernels {
  PackUyvyRowFn packPlain = PackUyvyRowPlain_C;
  PackUyvyRowFn packStreaming = PackUyvyRowStreaming_C;
};

// The table of a set: the plain entries, overridden by SSE2 and then AVX2 up
// to `isa`.
const OutputKernels& OutputKernelsFor(brantel::KernelIsa isa);
// The table of this process (brantel::ProcessKernelIsa()), chosen once.
const OutputKernels& Output();

// The rule a processor selects: streaming with SSE or extended MMX. It sets
// the bytes written, whatever the kernels.
ChromaRule ChromaRuleFor(const winapi::CpuFeatures& cpu);

// What pictures are written with: a rule and a row kernel for it.
struct PictureOutput {
  ChromaRule rule = ChromaRule::kStreaming;
  PackUyvyRowFn packRow = PackUyvyRowStreaming_C;
};

// The row kernel of `kernels` for `rule`.
PictureOutput OutputFor(ChromaRule rule, const OutputKernels& kernels);

// Writes rows [0, height) of width pixels (width even) from the planes
// (sample strides in coefficients) to dst with dstStride bytes per row.
void WritePackedPicture(const int16_t* y, ptrdiff_t yStride, const int16_t* u, const int16_t* v, ptrdiff_t uvStride,
                        int width, int height, uint8_t* dst, ptrdiff_t dstStride, const PictureOutput& output);

}  // namespace brantel::ondrel
