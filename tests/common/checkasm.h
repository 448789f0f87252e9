// Helpers for comparing a SIMD kernel with its plain reference, bit for bit:
//  - a seeded generator whose seed is printed on failure (SCOPED_TRACE) and can
//    be fixed with BRANTEL_CHECKASM_SEED=<n> to replay a failure;
//  - random fills biased toward the edges (a quarter of the bytes are 0 or 255);
//  - guarded buffers: the payload sits between canary bytes, starts at an
//    optional offset (unaligned starts), and CheckGuards() reports any stray
//    write before or after it;
//  - the kernel sets this processor runs (whatever BRANTEL_CPU says), for
//    tests that ask each family's XKernelsFor(isa) for every one.
//
// Typical use:
//   checkasm::Rng rng;                       // prints the seed on failure
//   const RowKernels& plain = RowKernelsFor(brantel::KernelIsa::kPlain);
//   for (brantel::KernelIsa isa : checkasm::SimdIsas()) {
//     SCOPED_TRACE(brantel::KernelIsaName(isa));
//     checkasm::Buffer src(n, 1), a(m), b(m);  // src starts 1 byte past alignment
//     rng.Fill(src.span());
//     plain.row(src.data(), a.data(), w);  RowKernelsFor(isa).row(src.data(), b.data(), w);
//     EXPECT_TRUE(checkasm::SameBytes(a, b));  EXPECT_TRUE(b.CheckGuards());
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/kernel_isa.h"

namespace checkasm {

// Seeded random bytes; the seed comes from BRANTEL_CHECKASM_SEED when set,
// else from the clock, and is attached to every failure of the test.
class Rng {
 public:
  Rng() : seed_(ChooseSeed()), engine_(seed_), trace_(__FILE__, __LINE__, "checkasm seed " + std::to_string(seed_)) {}
  explicit Rng(std::uint32_t seed)
      : seed_(seed), engine_(seed_), trace_(__FILE__, __LINE__, "checkasm seed " + std::to_string(seed_)) {}

  std::uint32_t seed() const { return seed_; }

  // Uniform integer in [lo, hi].
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }

  // A quarter of the bytes are 0 or 255, the rest uniform.
  void Fill(std::span<std::uint8_t> bytes) {
    for (auto& b : bytes) {
      const int r = Int(0, 1023);
      if (r < 128) b = 0;
      else if (r < 256) b = 255;
      else b = static_cast<std::uint8_t>(r);
    }
  }
  // Uniform bytes within [lo, hi].
  void FillRange(std::span<std::uint8_t> bytes, int lo, int hi) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(Int(lo, hi));
  }
  // Bytes near a base value (base ± spread, clamped): inputs that sit on the
  // thresholds of decision kernels.
  void FillNear(std::span<std::uint8_t> bytes, std::span<const std::uint8_t> base, int spread) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      int v = base[i] + Int(-spread, spread);
      bytes[i] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }

 private:
  static std::uint32_t ChooseSeed() {
    if (const char* s = std::getenv("BRANTEL_CHECKASM_SEED")) return static_cast<std::uint32_t>(std::strtoul(s, nullptr, 0));
    return std::random_device{}();
  }
  std::uint32_t seed_;
  std::mt19937 engine_;
  ::testing::ScopedTrace trace_;
};

// A byte buffer with guard bytes on both sides of the payload. The payload
// starts `offset` bytes after a 64-byte aligned position, so kernels meet
// unaligned pointers; the guards hold a fixed pattern checked by CheckGuards().
class Buffer {
 public:
  static constexpr std::size_t kGuard = 64;
  static constexpr std::uint8_t kCanary = 0xA5;

  explicit Buffer(std::size_t size, std::size_t offset = 0)
      : size_(size), offset_(offset), storage_(kGuard + offset + size + kGuard + 64, kCanary) {
    auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
    std::size_t align = (64 - base % 64) % 64;
    start_ = align + kGuard + offset;
  }

  std::uint8_t* data() { return storage_.data() + start_; }
  const std::uint8_t* data() const { return storage_.data() + start_; }
  std::size_t size() const { return size_; }
  std::span<std::uint8_t> span() { return {data(), size_}; }
  std::span<const std::uint8_t> span() const { return {data(), size_}; }
  std::uint8_t& operator[](std::size_t i) { return data()[i]; }
  std::uint8_t operator[](std::size_t i) const { return data()[i]; }

  // Sets the payload to one value (e.g. before comparing partial writes).
  void Set(std::uint8_t value) { std::memset(data(), value, size_); }

  // True when no byte around the payload has changed; records a failure that
  // names the first changed position otherwise.
  ::testing::AssertionResult CheckGuards() const {
    for (std::size_t i = 0; i < start_; ++i)
      if (storage_[i] != kCanary)
        return ::testing::AssertionFailure() << "stray write " << (start_ - i) << " bytes before the buffer";
    for (std::size_t i = start_ + size_; i < storage_.size(); ++i)
      if (storage_[i] != kCanary)
        return ::testing::AssertionFailure() << "stray write " << (i - start_ - size_) << " bytes after the buffer";
    return ::testing::AssertionSuccess();
  }

 private:
  std::size_t size_;
  std::size_t offset_;
  std::vector<std::uint8_t> storage_;
  std::size_t start_ = 0;
};

// Compares two payloads and names the first differing byte.
inline ::testing::AssertionResult SameBytes(const Buffer& expected, const Buffer& actual) {
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure() << "sizes differ: " << expected.size() << " vs " << actual.size();
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != actual[i])
      return ::testing::AssertionFailure() << "first difference at byte " << i << ": expected "
                                           << int(expected[i]) << ", got " << int(actual[i]);
  return ::testing::AssertionSuccess();
}

// Every kernel set this processor runs, plain first.
inline std::vector<brantel::KernelIsa> SupportedIsas() {
  std::vector<brantel::KernelIsa> isas;
  for (brantel::KernelIsa isa : brantel::kAllKernelIsas)
    if (brantel::KernelIsaSupported(isa)) isas.push_back(isa);
  return isas;
}

// The sets above plain this processor runs: each is compared with plain.
inline std::vector<brantel::KernelIsa> SimdIsas() {
  std::vector<brantel::KernelIsa> isas = SupportedIsas();
  isas.erase(isas.begin());
  return isas;
}

// Test names for suites parameterised by set.
inline std::string IsaName(const ::testing::TestParamInfo<brantel::KernelIsa>& info) {
  return brantel::KernelIsaName(info.param);
}

// Widths that break block kernels: tiny, around common block sizes, odd.
inline std::vector<int> EdgeWidths() {
  return {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 96, 127, 128, 129, 255, 256, 257, 720};
}

}  // namespace checkasm

namespace brantel {
// Test parameters print as the set's name.
inline void PrintTo(KernelIsa isa, std::ostream* os) { *os << KernelIsaName(isa); }
}  // namespace brantel
