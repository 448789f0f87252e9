// Checkasm-style comparison of the Strata kernels: the plain reference
// against the SSE2 table on seeded random input biased to the 16-bit edges,
// sizes that leave a 4-coefficient tail, unaligned starts and guard zones
// that catch stray writes. Also the worked values of the filters.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "strata_kernels.h"

namespace {

using Zephane::detail::PlainKernels;
using Zephane::detail::Sse2Kernels;
using Zephane::detail::StrataKernels;

constexpr std::size_t kGuard = 24;
constexpr std::int16_t kGuardValue = 0x5A5A;

std::int16_t EdgeBiased(std::mt19937& rng) {
  switch (rng() % 8) {
    case 0: return 32767;
    case 1: return -32768;
    case 2: return static_cast<std::int16_t>(rng() % 7 - 3);
    case 3: return static_cast<std::int16_t>(rng() % 2 ? 16384 : -16384);
    default: return static_cast<std::int16_t>(rng());
  }
}

// n coefficients starting `offset` values into a guarded buffer.
struct Guarded {
  Guarded(std::size_t n, std::size_t offset, std::mt19937& rng) : n(n), offset(offset), data(n + offset + 2 * kGuard) {
    for (auto& v : data) v = kGuardValue;
    for (std::size_t i = 0; i < n; ++i) at()[i] = EdgeBiased(rng);
  }
  std::int16_t* at() { return data.data() + kGuard + offset; }
  std::size_t n, offset;
  std::vector<std::int16_t> data;
};

using Unary = void (*)(std::int16_t*, const std::int16_t*, std::size_t);
using Binary = void (*)(std::int16_t*, std::int16_t*, std::size_t);
using Ternary = void (*)(std::int16_t*, std::int16_t*, const std::int16_t*, std::size_t);

template <typename Pick>
void CompareEveryShape(const char* name, Pick run) {
  for (std::size_t n : {4u, 8u, 12u, 36u, 100u, 1028u}) {
    for (std::size_t offset : {0u, 1u, 3u}) {
      const unsigned seed = static_cast<unsigned>(n * 31 + offset);
      std::mt19937 rng(seed);
      std::vector<Guarded> plain, simd;
      for (int a = 0; a < 3; ++a) plain.emplace_back(n, offset, rng);
      simd = plain;
      run(PlainKernels(), plain);
      run(Sse2Kernels(), simd);
      for (int a = 0; a < 3; ++a)
        ASSERT_EQ(plain[a].data, simd[a].data) << name << " n=" << n << " offset=" << offset << " seed=" << seed
                                               << " array " << a;
      for (std::size_t i = 0; i < kGuard + offset; ++i) ASSERT_EQ(simd[0].data[i], kGuardValue) << name;
    }
  }
}

TEST(StrataKernels, SimdMatchesReference) {
  const struct {
    const char* name;
    Binary StrataKernels::*member;
  } binaries[] = {{"encodeDelta", &StrataKernels::encodeDelta},
                  {"encodeDeltaHalf", &StrataKernels::encodeDeltaHalf},
                  {"encodeKeyHalf", &StrataKernels::encodeKeyHalf}};
  for (const auto& k : binaries)
    CompareEveryShape(k.name, [&](const StrataKernels& t, std::vector<Guarded>& a) {
      (t.*k.member)(a[0].at(), a[1].at(), a[0].n);
    });
  const struct {
    const char* name;
    Unary StrataKernels::*member;
  } unaries[] = {{"add", &StrataKernels::add},
                 {"addDoubled", &StrataKernels::addDoubled},
                 {"subtract", &StrataKernels::subtract},
                 {"subtractDoubled", &StrataKernels::subtractDoubled},
                 {"doubled", &StrataKernels::doubled}};
  for (const auto& k : unaries)
    CompareEveryShape(k.name, [&](const StrataKernels& t, std::vector<Guarded>& a) {
      (t.*k.member)(a[0].at(), a[1].at(), a[0].n);
    });
  const struct {
    const char* name;
    Ternary StrataKernels::*member;
  } ternaries[] = {{"addKeyDifference", &StrataKernels::addKeyDifference},
                   {"addToBoth", &StrataKernels::addToBoth}};
  for (const auto& k : ternaries)
    CompareEveryShape(k.name, [&](const StrataKernels& t, std::vector<Guarded>& a) {
      (t.*k.member)(a[0].at(), a[1].at(), a[2].at(), a[0].n);
    });
}

TEST(StrataKernels, WorkedValues) {
  struct Case {
    const char* name;
    std::int16_t x, r;          // in
    std::int16_t codedX, newR;  // out
    Binary StrataKernels::*kernel;
  };
  const Case cases[] = {
      {"half -3", 10, 13, -1, 11, &StrataKernels::encodeDeltaHalf},
      {"half +3", 13, 10, 1, 12, &StrataKernels::encodeDeltaHalf},
      {"full saturates", 32767, -32768, 32767, -1, &StrataKernels::encodeDelta},
      {"key half odd", 7, 0, 3, 6, &StrataKernels::encodeKeyHalf},
      {"key half negative", -7, 0, -3, -6, &StrataKernels::encodeKeyHalf},
  };
  for (const StrataKernels* t : {&PlainKernels(), &Sse2Kernels()})
    for (const Case& c : cases) {
      std::int16_t x[4] = {c.x, 0, 0, 0}, r[4] = {c.r, 0, 0, 0};
      (t->*c.kernel)(x, r, 4);
      EXPECT_EQ(x[0], c.codedX) << c.name;
      EXPECT_EQ(r[0], c.newR) << c.name;
    }
}

// History blocks of 7 slots x 8 values, seeded so that the slots lie near
// the current values (the filter's working range) or far from them.
TEST(StrataKernels, NoiseFilterSimdMatchesReference) {
  for (std::size_t groups : {1u, 2u, 7u, 130u}) {
    for (int ring = 0; ring < 7; ++ring) {
      const unsigned seed = static_cast<unsigned>(groups * 7 + ring);
      std::mt19937 rng(seed);
      std::vector<std::int16_t> x(groups * 8), history(groups * 56);
      for (auto& v : x) v = EdgeBiased(rng);
      for (std::size_t i = 0; i < history.size(); ++i) {
        const int base = x[(i / 56) * 8 + i % 8];
        history[i] = rng() % 4 == 0 ? EdgeBiased(rng)
                                    : static_cast<std::int16_t>(std::clamp(base + static_cast<int>(rng() % 7) - 3,
                                                                           -32768, 32767));
      }
      auto x2 = x;
      auto h2 = history;
      PlainKernels().noiseFilter(x.data(), history.data(), groups, ring);
      Sse2Kernels().noiseFilter(x2.data(), h2.data(), groups, ring);
      ASSERT_EQ(x, x2) << "groups=" << groups << " ring=" << ring << " seed=" << seed;
      ASSERT_EQ(history, h2) << "seed=" << seed;
    }
  }
}

TEST(StrataKernels, NoiseFilterPullsSmallChangesAndPassesJumps) {
  for (const StrataKernels* t : {&PlainKernels(), &Sse2Kernels()}) {
    // Slots 1..6 hold 100; the new value 102 (ring slot 0) gets weights
    // 3 (itself) and 1 from each old value: (306 + 600) / 9 = 100.67 -> 101.
    // A jump to 103 or beyond gets weight 0 from the old values.
    std::int16_t x[8] = {102, 103, 100, -5, 101, 98, 2000, 99};
    std::int16_t history[56];
    for (int s = 0; s < 7; ++s)
      for (int lane = 0; lane < 8; ++lane) history[s * 8 + lane] = lane == 3 ? -4 : (lane == 6 ? 0 : 100);
    t->noiseFilter(x, history, 1, 0);
    EXPECT_EQ(x[0], 101);
    EXPECT_EQ(x[1], 103);
    EXPECT_EQ(x[2], 100);
    EXPECT_EQ(x[3], -4);   // weights 3 and 6 x 2: (-15 - 48) / 15 = -4.2
    EXPECT_EQ(x[4], 100);  // (303 + 1200) / 15 = 100.2
    EXPECT_EQ(x[6], 2000);
    EXPECT_EQ(x[7], 100);  // (297 + 1200) / 15 = 99.8
  }
}

TEST(StrataKernels, PixelFiltersSimdMatchReference) {
  for (std::size_t chunks : {1u, 3u, 45u}) {
    for (int ring : {0, 4, 6}) {
      for (bool luma : {false, true}) {
        const unsigned seed = static_cast<unsigned>(chunks * 13 + ring * 2 + luma);
        std::mt19937 rng(seed);
        std::vector<std::uint8_t> picture(chunks * 16), history(chunks * 112);
        for (auto& v : picture) v = static_cast<std::uint8_t>(rng());
        for (std::size_t i = 0; i < history.size(); ++i) {
          const int base = picture[(i / 112) * 16 + i % 16];
          history[i] = rng() % 3 == 0 ? static_cast<std::uint8_t>(rng())
                                      : static_cast<std::uint8_t>(std::clamp(base + static_cast<int>(rng() % 9) - 4, 0, 255));
        }
        auto p2 = picture;
        auto h2 = history;
        (luma ? PlainKernels().pixelFilterLuma : PlainKernels().pixelFilter)(picture.data(), history.data(), chunks, ring);
        (luma ? Sse2Kernels().pixelFilterLuma : Sse2Kernels().pixelFilter)(p2.data(), h2.data(), chunks, ring);
        ASSERT_EQ(picture, p2) << "chunks=" << chunks << " ring=" << ring << " luma=" << luma << " seed=" << seed;
        ASSERT_EQ(history, h2);
      }
    }
  }
}

TEST(StrataKernels, PixelFilterOnAStaticPictureGivesOneLess) {
  // All seven versions equal: every weight is 16, W = 112, T[112] = 585,
  // (v * 112 * 585) >> 16 = v - 1 for v >= 1, 0 for 0.
  for (const StrataKernels* t : {&PlainKernels(), &Sse2Kernels()}) {
    std::vector<std::uint8_t> picture(256), history(16 * 112);
    for (int v = 0; v < 256; ++v) picture[v] = static_cast<std::uint8_t>(v);
    for (int c = 0; c < 16; ++c)
      for (int s = 0; s < 7; ++s) std::memcpy(&history[(c * 7 + s) * 16], &picture[c * 16], 16);
    auto out = picture;
    t->pixelFilter(out.data(), history.data(), 16, 3);
    for (int v = 0; v < 256; ++v) ASSERT_EQ(out[v], v == 0 ? 0 : v - 1) << v;
  }
}

}  // namespace
