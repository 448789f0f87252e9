// The Lanczos rows and the motion-picture rows of every instruction set
// against the plain references, bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "checkasm.h"
#include "resize/lanczos_rows.h"
#include "resize/lanczos_table.h"
#include "resize/motion_rows.h"

namespace brantel::vidora {
namespace {

TEST(ResizeCheckasm, LanczosVerticalRow) {
  checkasm::Rng rng;
  const std::int32_t* table = LanczosTable();
  const LanczosRowKernels& plain = LanczosRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const LanczosRowKernels& k = LanczosRowKernelsFor(isa);
    for (int bytes : checkasm::EdgeWidths()) {
      for (int trial = 0; trial < 4; ++trial) {
        std::vector<checkasm::Buffer> src;
        // One source row pointer per filter tap.
        const std::uint8_t* rows[kLanczosTaps];
        for (int i = 0; i < kLanczosTaps; ++i) {
          src.emplace_back(bytes, rng.Int(0, 15));
          rng.Fill(src.back().span());
        }
        // The pointers are taken only once the vector has stopped growing, because emplace_back
        // may reallocate it and move its elements.
        for (int i = 0; i < kLanczosTaps; ++i) rows[i] = src[i].data();
        // Real windows (a table position and its 1024-steps), extremes of the
        // kernel (the centre weight 65536, the negative lobes) and zeros.
        std::int32_t w[kLanczosTaps] = {};
        // t lies 2048 to 4095 entries past the centre; each further tap steps 1024 entries (one
        // unit) back, clamped at index 0, e.g. t 7000 and i 3 give index 3928.
        const int t = rng.Int(6144, 8191);
        // Only the first count weights are set; the rest stay zero.
        const int count = rng.Int(1, kLanczosTaps);
        for (int i = 0; i < count; ++i) w[i] = table[std::max(0, t - 1024 * i)];
        // The last trial overwrites all weights with the extremes 65536 and -9000 to test
        // saturation.
        if (trial == 3)
          for (auto& x : w) x = rng.Int(0, 1) ? 65536 : -9000;
        // The two outputs get different second constructor arguments, 1 and 3.
        checkasm::Buffer a(bytes, 1), b(bytes, 3);
        plain.vertical(a.data(), rows, w, bytes);
        k.vertical(b.data(), rows, w, bytes);
        ASSERT_TRUE(checkasm::SameBytes(a, b)) << "bytes " << bytes << " trial " << trial;
        ASSERT_TRUE(b.CheckGuards());
      }
    }
  }
}

TEST(ResizeCheckasm, LanczosHorizontalRow) {
  checkasm::Rng rng;
  const LanczosRowKernels& plain = LanczosRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const LanczosRowKernels& k = LanczosRowKernelsFor(isa);
    for (int trial = 0; trial < 40; ++trial) {
      // Enlargements, reductions and odd widths, down to 2 pixels.
      const int srcWidth = trial < 4 ? 2 + trial : rng.Int(2, 800);
      // Every fifth trial uses an output of 2 to 9 pixels, so reductions from wide sources occur.
      const int dstWidth = trial % 5 == 0 ? rng.Int(2, 9) : rng.Int(2, 2000);
      // The factor maps first pixel to first pixel and last to last, e.g. 2 source pixels to 9
      // output pixels gives 8.
      const float factor = static_cast<float>(dstWidth - 1) / static_cast<float>(srcWidth - 1);
      // One tap set is built per output pixel plus one beyond the last.
      std::vector<LanczosTaps> taps(dstWidth + 1);
      for (int x = 0; x <= dstWidth; ++x) taps[x] = LanczosTapsFor(x, factor, srcWidth);
      // The source has two bytes more than its 2 * srcWidth pixel bytes.
      checkasm::Buffer src(2 * srcWidth + 2, rng.Int(0, 7));
      rng.Fill(src.span());
      checkasm::Buffer a(2 * dstWidth, 1), b(2 * dstWidth, 2);
      // Both outputs start from the same 0x5A fill, so bytes a kernel leaves alone still compare
      // equal.
      a.Set(0x5A);
      b.Set(0x5A);
      plain.horizontal(a.data(), src.data(), taps.data(), dstWidth, srcWidth);
      k.horizontal(b.data(), src.data(), taps.data(), dstWidth, srcWidth);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << srcWidth << " -> " << dstWidth;
      ASSERT_TRUE(b.CheckGuards());
    }
  }
}

TEST(ResizeCheckasm, MotionRows) {
  checkasm::Rng rng;
  const MotionRowKernels& plain = MotionRowKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const MotionRowKernels& k = MotionRowKernelsFor(isa);
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<checkasm::Buffer> src;
      const std::uint8_t* rows[8];
      for (int i = 0; i < 8; ++i) {
        // Eight rows of 1440 bytes each.
        src.emplace_back(1440, rng.Int(0, 15));
        rng.Fill(src.back().span());
        rows[i] = src.back().data();
      }
      // Four output bytes per motion pair.
      const std::size_t out = 4 * kMotionPairs;
      checkasm::Buffer a(out, 0), b(out, 1);
      // The same a and b pair is reused by every row kernel; each comparison follows its own pair
      // of calls, so an earlier result cannot hide a later difference.
      plain.row176(a.data(), rows[0], rows[1]);
      k.row176(b.data(), rows[0], rows[1]);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << "176";
      plain.row352(a.data(), rows);
      k.row352(b.data(), rows);
      ASSERT_TRUE(checkasm::SameBytes(a, b)) << "352";
      for (bool frame : {false, true}) {
        plain.row720(a.data(), rows, frame);
        k.row720(b.data(), rows, frame);
        ASSERT_TRUE(checkasm::SameBytes(a, b)) << "720 frame " << frame;
      }
      // The guards are checked once, after all four kernel calls have written b.
      ASSERT_TRUE(b.CheckGuards());
    }
  }
}

}  // namespace
}  // namespace brantel::vidora
