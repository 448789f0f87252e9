/*
 * Turns 16-bit synthesised samples into bytes and packs rows as U Y V Y, with the row kernels
 * chosen by instruction set once per process; the chroma rule, picked from CPU features, selects
 * between each table's plain and streaming kernel.
 */
#include "ondrel_core/output.h"

#include <algorithm>

namespace brantel::ondrel {

uint8_t LumaByte(int16_t sample) {
  // Samples carry six fraction bits: 640 >> 6 = 10, plus 128 gives 138; values outside -8192 ..
  // 8191 saturate to 0 or 255.
  const int v = std::clamp(sample >> 6, -128, 127);
  return static_cast<uint8_t>(v + 128);
}

uint8_t ChromaByte(int16_t sample, ChromaRule rule) {
  int s = sample;
  // The streaming rule biases non-positive chroma by 31 before the shift, so -1 becomes (30 >> 6)
  // + 128 = 128 where the plain rule gives 127.
  if (rule == ChromaRule::kStreaming && s <= 0) s = std::min(s + 31, 32767);
  const int v = std::clamp(s >> 6, -128, 127);
  return static_cast<uint8_t>(v + 128);
}

namespace {

template <ChromaRule kRule>
void PackUyvyRow_C(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  for (int j = 0; j < pairs; ++j) {
    dst[4 * j + 0] = ChromaByte(u[j], kRule);
    dst[4 * j + 1] = LumaByte(y[2 * j]);
    dst[4 * j + 2] = ChromaByte(v[j], kRule);
    dst[4 * j + 3] = LumaByte(y[2 * j + 1]);
  }
}

}  // namespace

void PackUyvyRowPlain_C(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  PackUyvyRow_C<ChromaRule::kPlain>(y, u, v, dst, pairs);
}

void PackUyvyRowStreaming_C(const int16_t* y, const int16_t* u, const int16_t* v, uint8_t* dst, int pairs) {
  PackUyvyRow_C<ChromaRule::kStreaming>(y, u, v, dst, pairs);
}

namespace {

OutputKernels BuildOutputKernels(brantel::KernelIsa isa) {
  OutputKernels k;
  // Each tier overwrites the one below, so the highest supported set wins; below SSE2 the table is
  // left as constructed.
  if (isa < brantel::KernelIsa::kSse2) return k;
  k.packPlain = PackUyvyRowPlain_SSE2;
  k.packStreaming = PackUyvyRowStreaming_SSE2;
  if (isa < brantel::KernelIsa::kAvx2) return k;
  k.packPlain = PackUyvyRowPlain_AVX2;
  k.packStreaming = PackUyvyRowStreaming_AVX2;
  return k;
}

}  // namespace

const OutputKernels& OutputKernelsFor(brantel::KernelIsa isa) {
  return brantel::KernelTableFor<OutputKernels, BuildOutputKernels>(isa);
}

const OutputKernels& Output() {
  // Resolved on the first call and kept for the process.
  static const OutputKernels& chosen = OutputKernelsFor(brantel::ProcessKernelIsa());
  return chosen;
}

ChromaRule ChromaRuleFor(const winapi::CpuFeatures& cpu) {
  return cpu.sse || cpu.mmxExt ? ChromaRule::kStreaming : ChromaRule::kPlain;
}

PictureOutput OutputFor(ChromaRule rule, const OutputKernels& kernels) {
  return {rule, rule == ChromaRule::kStreaming ? kernels.packStreaming : kernels.packPlain};
}

void WritePackedPicture(const int16_t* y, ptrdiff_t yStride, const int16_t* u, const int16_t* v, ptrdiff_t uvStride,
                        int width, int height, uint8_t* dst, ptrdiff_t dstStride, const PictureOutput& output) {
  // Width / 2 pairs: an odd width's last luma sample is not written.
  const int pairs = width / 2;
  for (int r = 0; r < height; ++r)
    output.packRow(y + r * yStride, u + r * uvStride, v + r * uvStride, dst + r * dstStride, pairs);
}

}  // namespace brantel::ondrel
