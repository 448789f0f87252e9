// Checkasm-style comparison of the Strata kernels: the plain table against
// every other set's on seeded random input biased to the 16-bit edges, sizes
// that leave a 4-coefficient tail, unaligned starts and guards on both sides
// that catch stray writes. Also the worked values of the filters, on every
// set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "checkasm.h"
#include "strata_kernels.h"

namespace {

using brantel::KernelIsa;
using brantel::zephane::StrataKernels;
using brantel::zephane::StrataKernelsFor;

// rng.Int(0, 7) picks one of eight cases: 32767, -32768, a small value in -3 to 3, or plus or
// minus 16384, each one time in eight. The other half of the draws are spread over the whole
// 16-bit range.
std::int16_t EdgeBiased(checkasm::Rng& rng) {
  switch (rng.Int(0, 7)) {
    case 0: return 32767;
    case 1: return -32768;
    case 2: return static_cast<std::int16_t>(rng.Int(-3, 3));
    case 3: return static_cast<std::int16_t>(rng.Int(0, 1) ? 16384 : -16384);
    default: return static_cast<std::int16_t>(rng.Int(-32768, 32767));
  }
}

// Buffers are sized in bytes and hold 16-bit coefficients, hence 2 * n below and size() / 2 in the
// callers.
std::int16_t* Values(checkasm::Buffer& b) { return reinterpret_cast<std::int16_t*>(b.data()); }

// Three guarded arrays of n coefficients, `offset` bytes past alignment, as
// two identical sets: one for the plain table, one for the set compared.
struct Operands {
  // Each of the three arrays is filled once and copied byte for byte into its twin, so both runs
  // start from identical input. The Buffer's second argument is the start offset.
  Operands(checkasm::Rng& rng, std::size_t n, std::size_t offset) : n(n) {
    for (int a = 0; a < 3; ++a) {
      plain.emplace_back(2 * n, offset);
      simd.emplace_back(2 * n, offset);
      for (std::size_t i = 0; i < n; ++i) Values(plain[a])[i] = EdgeBiased(rng);
      std::memcpy(simd[a].data(), plain[a].data(), 2 * n);
    }
  }
  std::size_t n;
  std::vector<checkasm::Buffer> plain, simd;
};

using Unary = void (*)(std::int16_t*, const std::int16_t*, std::size_t);
using Binary = void (*)(std::int16_t*, std::int16_t*, std::size_t);
using Ternary = void (*)(std::int16_t*, std::int16_t*, const std::int16_t*, std::size_t);

// Runs `run` with the plain table and with every other set's on the same
// operands of every shape, and compares all three arrays and their guards.
template <typename Run>
void CompareEveryShape(const char* name, Run run) {
  // One generator serves all sets and shapes, so each shape draws fresh values from a reproducible
  // sequence.
  checkasm::Rng rng;
  for (KernelIsa isa : checkasm::SimdIsas()) {
    // Sizes such as 4, 12, 36 and 100 are not multiples of 8 or 16 and leave tails for a vector
    // loop. Offsets of 2 and 6 bytes move the start off alignment.
    for (std::size_t n : {4u, 8u, 12u, 36u, 100u, 1028u}) {
      for (std::size_t offset : {0u, 2u, 6u}) {
        SCOPED_TRACE(testing::Message() << name << " " << brantel::KernelIsaName(isa) << " n=" << n
                                        << " offset=" << offset);
        Operands ops(rng, n, offset);
        // The plain table runs on one copy and the set under test on the other. All three arrays
        // are compared afterwards because the kernels also write into operands other than the
        // first; the binary ones change both x and r.
        run(StrataKernelsFor(KernelIsa::kPlain), ops.plain);
        run(StrataKernelsFor(isa), ops.simd);
        for (int a = 0; a < 3; ++a) {
          ASSERT_TRUE(checkasm::SameBytes(ops.plain[a], ops.simd[a])) << "array " << a;
          // CheckGuards catches writes before or after the n coefficients of the set under test.
          ASSERT_TRUE(ops.simd[a].CheckGuards()) << "array " << a;
        }
      }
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
  // Binary kernels get two writable arrays and the element count.
  for (const auto& k : binaries)
    CompareEveryShape(k.name, [&](const StrataKernels& t, std::vector<checkasm::Buffer>& a) {
      (t.*k.member)(Values(a[0]), Values(a[1]), a[0].size() / 2);
    });
  // Unary kernels write the first array from the second, which they only read.
  const struct {
    const char* name;
    Unary StrataKernels::*member;
  } unaries[] = {{"add", &StrataKernels::add},
                 {"addDoubled", &StrataKernels::addDoubled},
                 {"subtract", &StrataKernels::subtract},
                 {"subtractDoubled", &StrataKernels::subtractDoubled},
                 {"doubled", &StrataKernels::doubled}};
  for (const auto& k : unaries)
    CompareEveryShape(k.name, [&](const StrataKernels& t, std::vector<checkasm::Buffer>& a) {
      (t.*k.member)(Values(a[0]), Values(a[1]), a[0].size() / 2);
    });
  // Ternary kernels write the first two arrays and read the third.
  const struct {
    const char* name;
    Ternary StrataKernels::*member;
  } ternaries[] = {{"addKeyDifference", &StrataKernels::addKeyDifference},
                   {"addToBoth", &StrataKernels::addToBoth}};
  for (const auto& k : ternaries)
    CompareEveryShape(k.name, [&](const StrataKernels& t, std::vector<checkasm::Buffer>& a) {
      (t.*k.member)(Values(a[0]), Values(a[1]), Values(a[2]), a[0].size() / 2);
    });
}

TEST(StrataKernels, WorkedValues) {
  struct Case {
    const char* name;
    std::int16_t x, r;          // in
    std::int16_t codedX, newR;  // out
    Binary StrataKernels::*kernel;
  };
  // Half -3: x 10, r 13 give coded -1 and r 13 - 2 = 11. Half +3 gives 1 and r 12. Full: 32767 -
  // (-32768) saturates to 32767, and r becomes -32768 + 32767 = -1. Key half codes 7 as 3 and
  // keeps 6, and codes -7 as -3 and keeps -6.
  const Case cases[] = {
      {"half -3", 10, 13, -1, 11, &StrataKernels::encodeDeltaHalf},
      {"half +3", 13, 10, 1, 12, &StrataKernels::encodeDeltaHalf},
      {"full saturates", 32767, -32768, 32767, -1, &StrataKernels::encodeDelta},
      {"key half odd", 7, 0, 3, 6, &StrataKernels::encodeKeyHalf},
      {"key half negative", -7, 0, -3, -6, &StrataKernels::encodeKeyHalf},
  };
  for (KernelIsa isa : checkasm::SupportedIsas())
    for (const Case& c : cases) {
      // Four elements, with the tested value in the first and zeros elsewhere.
      std::int16_t x[4] = {c.x, 0, 0, 0}, r[4] = {c.r, 0, 0, 0};
      (StrataKernelsFor(isa).*c.kernel)(x, r, 4);
      EXPECT_EQ(x[0], c.codedX) << c.name << " " << brantel::KernelIsaName(isa);
      EXPECT_EQ(r[0], c.newR) << c.name << " " << brantel::KernelIsaName(isa);
    }
}

// History blocks of 7 slots x 8 values, seeded so that the slots lie near
// the current values (the filter's working range) or far from them.
TEST(StrataKernels, NoiseFilterSimdMatchesReference) {
  checkasm::Rng rng;
  for (KernelIsa isa : checkasm::SimdIsas()) {
    for (std::size_t groups : {1u, 2u, 7u, 130u}) {
      for (int ring = 0; ring < 7; ++ring) {
        SCOPED_TRACE(testing::Message() << brantel::KernelIsaName(isa) << " groups=" << groups << " ring=" << ring);
        // Per group, x holds 8 values in 16 bytes and the history holds 7 slots of 8 values in 112
        // bytes. The offsets 2 and 6 misalign them.
        checkasm::Buffer x(16 * groups, 2), history(112 * groups, 6), x2(16 * groups, 2), h2(112 * groups, 6);
        for (std::size_t i = 0; i < 8 * groups; ++i) Values(x)[i] = EdgeBiased(rng);
        // History value i belongs to group i / 56 and lane i % 8. Three in four are drawn within
        // plus or minus 3 of that lane's current value, so the filter's small-change path is
        // exercised; the rest are edge-biased.
        for (std::size_t i = 0; i < 56 * groups; ++i) {
          const int base = Values(x)[(i / 56) * 8 + i % 8];
          Values(history)[i] = rng.Int(0, 3) == 0
                                   ? EdgeBiased(rng)
                                   : static_cast<std::int16_t>(std::clamp(base + rng.Int(-3, 3), -32768, 32767));
        }
        std::memcpy(x2.data(), x.data(), x.size());
        std::memcpy(h2.data(), history.data(), history.size());
        // ring is the slot the new values occupy. Both tables must leave x and the history they
        // update identical.
        StrataKernelsFor(KernelIsa::kPlain).noiseFilter(Values(x), Values(history), groups, ring);
        StrataKernelsFor(isa).noiseFilter(Values(x2), Values(h2), groups, ring);
        ASSERT_TRUE(checkasm::SameBytes(x, x2));
        ASSERT_TRUE(checkasm::SameBytes(history, h2));
        ASSERT_TRUE(x2.CheckGuards());
        ASSERT_TRUE(h2.CheckGuards());
      }
    }
  }
}

TEST(StrataKernels, NoiseFilterPullsSmallChangesAndPassesJumps) {
  for (KernelIsa isa : checkasm::SupportedIsas()) {
    SCOPED_TRACE(brantel::KernelIsaName(isa));
    // Slots 1..6 hold 100; the new value 102 (ring slot 0) gets weights
    // 3 (itself) and 1 from each old value: (306 + 600) / 9 = 100.67 -> 101.
    // A jump to 103 or beyond gets weight 0 from the old values.
    std::int16_t x[8] = {102, 103, 100, -5, 101, 98, 2000, 99};
    std::int16_t history[56];
    // Lane 3's history holds -4 and lane 6's holds 0; every other lane holds 100.
    for (int s = 0; s < 7; ++s)
      for (int lane = 0; lane < 8; ++lane) history[s * 8 + lane] = lane == 3 ? -4 : (lane == 6 ? 0 : 100);
    StrataKernelsFor(isa).noiseFilter(x, history, 1, 0);
    EXPECT_EQ(x[0], 101);
    // Old values weigh 2 at a distance of 1, 1 at a distance of 2, and 0 from 3 on. 103 is 3 from
    // 100, so it passes unchanged, and so does 2000.
    EXPECT_EQ(x[1], 103);
    // All slots and the new value are 100, so the result is 100.
    EXPECT_EQ(x[2], 100);
    EXPECT_EQ(x[3], -4);   // weights 3 and 6 x 2: (-15 - 48) / 15 = -4.2
    EXPECT_EQ(x[4], 100);  // (303 + 1200) / 15 = 100.2
    EXPECT_EQ(x[6], 2000);
    EXPECT_EQ(x[7], 100);  // (297 + 1200) / 15 = 99.8
  }
}

TEST(StrataKernels, PixelFiltersSimdMatchReference) {
  checkasm::Rng rng;
  for (KernelIsa isa : checkasm::SimdIsas()) {
    for (std::size_t chunks : {1u, 3u, 45u}) {
      for (int ring : {0, 4, 6}) {
        for (bool luma : {false, true}) {
          SCOPED_TRACE(testing::Message() << brantel::KernelIsaName(isa) << " chunks=" << chunks << " ring=" << ring
                                          << " luma=" << luma);
          // Per chunk, the picture holds 16 bytes and the history 7 x 16 = 112. Each history byte
          // matches its picture byte by chunk and position. Two in three lie within plus or minus
          // 4 of it; the third is drawn over 0 to 255.
          checkasm::Buffer picture(16 * chunks, 1), history(112 * chunks, 3), p2(16 * chunks, 1),
              h2(112 * chunks, 3);
          rng.Fill(picture.span());
          for (std::size_t i = 0; i < history.size(); ++i) {
            const int base = picture[(i / 112) * 16 + i % 16];
            history[i] = rng.Int(0, 2) == 0 ? static_cast<std::uint8_t>(rng.Int(0, 255))
                                            : static_cast<std::uint8_t>(std::clamp(base + rng.Int(-4, 4), 0, 255));
          }
          std::memcpy(p2.data(), picture.data(), picture.size());
          std::memcpy(h2.data(), history.data(), history.size());
          const StrataKernels& plain = StrataKernelsFor(KernelIsa::kPlain);
          const StrataKernels& simd = StrataKernelsFor(isa);
          (luma ? plain.pixelFilterLuma : plain.pixelFilter)(picture.data(), history.data(), chunks, ring);
          (luma ? simd.pixelFilterLuma : simd.pixelFilter)(p2.data(), h2.data(), chunks, ring);
          ASSERT_TRUE(checkasm::SameBytes(picture, p2));
          ASSERT_TRUE(checkasm::SameBytes(history, h2));
          ASSERT_TRUE(p2.CheckGuards());
          ASSERT_TRUE(h2.CheckGuards());
        }
      }
    }
  }
}

TEST(StrataKernels, PixelFilterOnAStaticPictureGivesOneLess) {
  // All seven versions equal: every weight is 16, W = 112, T[112] = 585,
  // (v * 112 * 585) >> 16 = v - 1 for v >= 1, 0 for 0.
  for (KernelIsa isa : checkasm::SupportedIsas()) {
    SCOPED_TRACE(brantel::KernelIsaName(isa));
    std::vector<std::uint8_t> picture(256), history(16 * 112);
    for (int v = 0; v < 256; ++v) picture[v] = static_cast<std::uint8_t>(v);
    // The history is laid out per chunk, 7 slots of 16 bytes. All of chunk c's slots copy picture
    // bytes c * 16 to c * 16 + 15.
    for (int c = 0; c < 16; ++c)
      for (int s = 0; s < 7; ++s) std::memcpy(&history[(c * 7 + s) * 16], &picture[c * 16], 16);
    auto out = picture;
    // 16 chunks of 16 bytes cover all 256 values.
    StrataKernelsFor(isa).pixelFilter(out.data(), history.data(), 16, 3);
    // For v = 1: 112 * 585 = 65520, and 65520 >> 16 = 0. For v = 255: 255 * 65520 >> 16 = 254.
    for (int v = 0; v < 256; ++v) ASSERT_EQ(out[v], v == 0 ? 0 : v - 1) << v;
  }
}

}  // namespace
