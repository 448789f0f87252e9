// Row kernels between packed 4:2:2 (U Y0 V Y1) and planar 4:2:0, one version
// per instruction set. The plain versions take any length; the SIMD versions
// take whole blocks only (their block sizes below), and the kernel table pairs
// them with the plain version for the rest of the row.
#pragma once

#include <cstdint>

namespace brantel::vidora {

// dst[4i..4i+3] = u[i], y[2i], v[i], y[2i+1] for i < pairs.
using MergeUyvyRowFn = void (*)(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v,
                                std::uint8_t* dst, int pairs);
// y[i] = src[2i + 1] for i < width.
using SplitUyvyLumaRowFn = void (*)(const std::uint8_t* src, std::uint8_t* y, int width);
// u[i] = src[4i], v[i] = src[4i + 2] for i < pairs.
using SplitUyvyChromaRowFn = void (*)(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs);

void MergeUyvyRow_C(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst, int pairs);
void SplitUyvyLumaRow_C(const std::uint8_t* src, std::uint8_t* y, int width);
void SplitUyvyChromaRow_C(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs);

constexpr int kMergeUyvyBlock_SSE2 = 16;  // pairs
constexpr int kSplitUyvyLumaBlock_SSE2 = 16;  // pixels
constexpr int kSplitUyvyChromaBlock_SSE2 = 16;  // pairs
void MergeUyvyRow_SSE2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                       int pairs);
void SplitUyvyLumaRow_SSE2(const std::uint8_t* src, std::uint8_t* y, int width);
void SplitUyvyChromaRow_SSE2(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs);

constexpr int kMergeUyvyBlock_AVX2 = 32;
constexpr int kSplitUyvyLumaBlock_AVX2 = 32;
constexpr int kSplitUyvyChromaBlock_AVX2 = 32;
void MergeUyvyRow_AVX2(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                       int pairs);
void SplitUyvyLumaRow_AVX2(const std::uint8_t* src, std::uint8_t* y, int width);
void SplitUyvyChromaRow_AVX2(const std::uint8_t* src, std::uint8_t* u, std::uint8_t* v, int pairs);

}  // namespace brantel::vidora
