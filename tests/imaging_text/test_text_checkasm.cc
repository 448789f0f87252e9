// The zone rows, the vertical Lanczos row and the motion-picture rows of
// every instruction set against the plain references, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "checkasm.h"
#include "resize/lanczos_rows.h"
#include "resize/lanczos_table.h"
#include "resize/motion_rows.h"
#include "text/zone_rows.h"
#include "vidora/font.h"

namespace brantel::vidora {
namespace {

// Zone entries as text renders them: mostly transparent, white, black, and
// now and then any other value.
std::vector<std::uint16_t> ZoneEntries(checkasm::Rng& rng, int n) {
  std::vector<std::uint16_t> z(n + 1);
  for (auto& e : z) {
    const int r = rng.Int(0, 9);
    // r values 0-4 give transparent, 5-6 white, 7-8 black, and anything above 8 a random nonzero
    // value.
    e = r < 5 ? kZoneTransparent : r < 7 ? kZoneWhite : r < 9 ? kZoneBlack : static_cast<std::uint16_t>(rng.Int(1, 0xFFFF));
  }
  return z;
}

// Each SIMD kernel set runs against the plain kernels on byte-identical copies of random
// destination data with one shared zone. Both the 16-bit uyvy row and the 8-bit luma row must then
// match byte for byte, and the SIMD buffer's guards must be intact.
TEST(TextCheckasm, ZoneRows) {
  checkasm::Rng rng;
  const ZoneRowKernels& plain = ZoneRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const ZoneRowKernels& k = ZoneRowKernelsFor(isa);
    for (int n : checkasm::EdgeWidths()) {
      const auto zone = ZoneEntries(rng, n);
      const int offset = rng.Int(0, 3);
      // The uyvy buffers double both the size and the offset, because each of the n entries is 16
      // bits; the doubled offset keeps the 16-bit view on an even byte.
      checkasm::Buffer a(2 * n, 2 * offset), b(2 * n, 2 * offset);
      rng.Fill(a.span());
      // b starts as an exact copy of a, so any difference after the calls comes from the kernels
      // alone.
      std::memcpy(b.data(), a.data(), a.size());
      plain.uyvy(reinterpret_cast<std::uint16_t*>(a.data()), zone.data(), n);
      k.uyvy(reinterpret_cast<std::uint16_t*>(b.data()), zone.data(), n);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << "uyvy n " << n;
      // The guards around b catch a SIMD kernel writing outside its n entries.
      ASSERT_TRUE(b.CheckGuards());
      checkasm::Buffer c(n, offset), d(n, offset);
      rng.Fill(c.span());
      std::memcpy(d.data(), c.data(), c.size());
      plain.luma(c.data(), zone.data(), n);
      k.luma(d.data(), zone.data(), n);
      ASSERT_TRUE(checkasm::SameBytes(c, d)) << "luma n " << n;
      ASSERT_TRUE(d.CheckGuards());
    }
  }
}

// Blends kLanczosTaps source rows with one weight per row, over every edge width, with four trials
// each.
TEST(TextCheckasm, LanczosVerticalRow) {
  checkasm::Rng rng;
  const std::int32_t* table = LanczosTable();
  const LanczosRowKernels& plain = LanczosRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const LanczosRowKernels& k = LanczosRowKernelsFor(isa);
    for (int bytes : checkasm::EdgeWidths()) {
      for (int trial = 0; trial < 4; ++trial) {
        std::vector<checkasm::Buffer> src;
        const std::uint8_t* rows[kLanczosTaps];
        for (int i = 0; i < kLanczosTaps; ++i) {
          // Each source row gets its own random offset of 0-15, so the rows are misaligned against
          // each other.
          src.emplace_back(bytes, rng.Int(0, 15));
          rng.Fill(src.back().span());
        }
        // The pointers are gathered only after src has stopped growing, once any reallocation by
        // emplace_back is done.
        for (int i = 0; i < kLanczosTaps; ++i) rows[i] = src[i].data();
        // Real windows (a table position and its 1024-steps), extremes of the
        // kernel (the centre weight 65536, the negative lobes) and zeros.
        std::int32_t w[kLanczosTaps] = {};
        const int t = rng.Int(6144, 8191);
        const int count = rng.Int(1, kLanczosTaps);
        // Example: t = 7000 and count 3 give weights from table positions 7000, 5976 and 4952.
        // Large i is clamped at 0, and taps past count stay zero.
        for (int i = 0; i < count; ++i) w[i] = table[std::max(0, t - 1024 * i)];
        // Trial 3 replaces every weight with 65536 or -9000.
        if (trial == 3)
          for (auto& x : w) x = rng.Int(0, 1) ? 65536 : -9000;
        // Offsets 1 and 3 give the plain and SIMD kernels differently aligned destinations.
        checkasm::Buffer a(bytes, 1), b(bytes, 3);
        plain.vertical(a.data(), rows, w, bytes);
        k.vertical(b.data(), rows, w, bytes);
        ASSERT_TRUE(checkasm::SameBytes(a, b)) << "bytes " << bytes << " trial " << trial;
        ASSERT_TRUE(b.CheckGuards());
      }
    }
  }
}

TEST(TextCheckasm, LanczosHorizontalRow) {
  checkasm::Rng rng;
  const LanczosRowKernels& plain = LanczosRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const LanczosRowKernels& k = LanczosRowKernelsFor(isa);
    for (int trial = 0; trial < 40; ++trial) {
      // Enlargements, reductions and odd widths, down to 2 pixels.
      const int srcWidth = trial < 4 ? 2 + trial : rng.Int(2, 800);
      // Every fifth trial picks a destination of only 2-9 pixels.
      const int dstWidth = trial % 5 == 0 ? rng.Int(2, 9) : rng.Int(2, 2000);
      // The factor maps end pixel to end pixel: srcWidth 5 and dstWidth 9 give 8 / 4 = 2.0.
      const float factor = static_cast<float>(dstWidth - 1) / static_cast<float>(srcWidth - 1);
      // The taps run from x = 0 to dstWidth inclusive, hence dstWidth + 1 entries.
      std::vector<LanczosTaps> taps(dstWidth + 1);
      for (int x = 0; x <= dstWidth; ++x) taps[x] = LanczosTapsFor(x, factor, srcWidth);
      checkasm::Buffer src(2 * srcWidth + 2, rng.Int(0, 7));
      rng.Fill(src.span());
      checkasm::Buffer a(2 * dstWidth, 1), b(2 * dstWidth, 2);
      // Both destinations are prefilled with the same byte, so bytes a kernel leaves unwritten
      // still compare equal.
      a.Set(0x5A);
      b.Set(0x5A);
      plain.horizontal(a.data(), src.data(), taps.data(), dstWidth, srcWidth);
      k.horizontal(b.data(), src.data(), taps.data(), dstWidth, srcWidth);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << srcWidth << " -> " << dstWidth;
      ASSERT_TRUE(b.CheckGuards());
    }
  }
}

TEST(TextCheckasm, MotionRows) {
  checkasm::Rng rng;
  const MotionRowKernels& plain = MotionRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const MotionRowKernels& k = MotionRowKernelsFor(isa);
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<checkasm::Buffer> src;
      const std::uint8_t* rows[8];
      for (int i = 0; i < 8; ++i) {
        // Eight 1440-byte rows, each with its own random offset.
        src.emplace_back(1440, rng.Int(0, 15));
        rng.Fill(src.back().span());
        rows[i] = src.back().data();
      }
      // a and b are reused by all three kernels; the guards are checked once at the end of the
      // trial and cover every call.
      const std::size_t out = 4 * kMotionPairs;
      checkasm::Buffer a(out, 0), b(out, 1);
      plain.row176(a.data(), rows[0], rows[1]);
      k.row176(b.data(), rows[0], rows[1]);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << "176";
      plain.row352(a.data(), rows);
      k.row352(b.data(), rows);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << "352";
      // row720 is tested with the frame flag both false and true.
      for (bool frame : {false, true}) {
        plain.row720(a.data(), rows, frame);
        k.row720(b.data(), rows, frame);
        ASSERT_TRUE(checkasm::SameBytes(a, b)) << "720 frame " << frame;
      }
      ASSERT_TRUE(b.CheckGuards());
    }
  }
}

}  // namespace
}  // namespace brantel::vidora
