// Per-coefficient and per-pixel kernels of the Strata coders, in saturating
// 16-bit arithmetic (sat clamps to -32768..32767). Each exists as a plain
// reference (strata_kernels_ref.cc) and an SSE2 version
// (strata_kernels_sse2.cc); the table of this process is chosen once when the
// library loads, plain under BRANTEL_CPU=plain.
//
// Coefficient kernels take counts n that are multiples of 4 (band areas are
// rounded up to 4 coefficients); pointers need only 2-byte alignment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/kernel_isa.h"

namespace brantel::zephane {

// Entries of the noise filter history: 7 slots of 8 coefficients per group.
inline constexpr int kHistorySlots = 7;
inline constexpr std::size_t kNoiseGroupValues = 8;
// Post-processor: 7 slots of 16 picture bytes per chunk of 16 bytes.
inline constexpr std::size_t kPixelChunkBytes = 16;

struct StrataKernels {
  // Encoder, full precision: d = sat(x - r); x = d; r = sat(r + d).
  void (*encodeDelta)(std::int16_t* x, std::int16_t* r, std::size_t n);
  // Encoder, half precision: d = sat(x - r) / 2 (toward zero); x = d;
  // r = sat(r + sat(2d)).
  void (*encodeDeltaHalf)(std::int16_t* x, std::int16_t* r, std::size_t n);
  // Encoder key frame, half precision: d as above; g = sat(r + sat(2d));
  // r = g; x = g >> 1.
  void (*encodeKeyHalf)(std::int16_t* x, std::int16_t* r, std::size_t n);
  // a = sat(a + d).
  void (*add)(std::int16_t* a, const std::int16_t* d, std::size_t n);
  // a = sat(a + sat(2d)).
  void (*addDoubled)(std::int16_t* a, const std::int16_t* d, std::size_t n);
  // a = sat(a - d).
  void (*subtract)(std::int16_t* a, const std::int16_t* d, std::size_t n);
  // a = sat(a - sat(2d)).
  void (*subtractDoubled)(std::int16_t* a, const std::int16_t* d, std::size_t n);
  // a = sat(2d).
  void (*doubled)(std::int16_t* a, const std::int16_t* d, std::size_t n);
  // Transcoder, key frame into a running picture s: u = sat(d - s);
  // a = sat(a + u); s = sat(s + u).
  void (*addKeyDifference)(std::int16_t* a, std::int16_t* s, const std::int16_t* d, std::size_t n);
  // Transcoder, delta frame with a running picture: a = sat(a + d); s = sat(s + d).
  void (*addToBoth)(std::int16_t* a, std::int16_t* s, const std::int16_t* d, std::size_t n);

  // Encoder noise filter over groups of 8 coefficients: stores each group in
  // slot `ring` of its history block, then replaces every coefficient x by
  // the mean of its seven slot values h weighted by max(0, 3 - |h - x|)
  // (|h - x| capped at 32767), rounded to nearest, ties to even. Exact
  // division on both paths.
  void (*noiseFilter)(std::int16_t* x, std::int16_t* history, std::size_t groups, int ring);

  // Post-processor over chunks of 16 picture bytes: stores each chunk in slot
  // `ring`, then replaces every 4-byte group g by sum(h * w) * T[W] >> 16
  // with w = max(0, 16 - (sum((h - g)^2) >> 4)) per slot version h, W the
  // sum of the weights and T[W] = 65536 / W.
  void (*pixelFilter)(std::uint8_t* picture, std::uint8_t* history, std::size_t chunks, int ring);
  // The same on 8-byte groups (four pixels) with the luma bytes (1, 3, 5, 7)
  // only; chroma bytes stay.
  void (*pixelFilterLuma)(std::uint8_t* picture, std::uint8_t* history, std::size_t chunks, int ring);
};

// Each set's whole table, defined beside its kernels.
const StrataKernels& PlainKernels();
const StrataKernels& Sse2Kernels();
// The table of a set: the plain one, overridden by SSE2 up to `isa`.
const StrataKernels& StrataKernelsFor(brantel::KernelIsa isa);
// The table of this process (brantel::ProcessKernelIsa()), chosen when the
// library loaded.
const StrataKernels& Kernels();

// 65536 / w for w = 0..112 (entry 0 is 0; entry 1 does not fit and is 65535).
extern const std::uint16_t kReciprocals[113];

}  // namespace brantel::zephane
