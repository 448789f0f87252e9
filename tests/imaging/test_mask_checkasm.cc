// The mosaic block kernels and the masked-view blend rows of every
// instruction set against the plain references, bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "checkasm.h"
#include "mask/blend_kernels.h"
#include "mask/mosaic_kernels.h"

namespace brantel::vidora {
namespace {

// A block inside a larger guarded area (stride wider than the block, odd
// start): only the block may change.
void CompareBlock(checkasm::Rng& rng, MosaicBlockFn ref, MosaicBlockFn simd, int d, int bytesPerPixel) {
  // blockBytes is the part of each row the kernel owns; the stride adds 0 to 9 spare bytes per
  // row, so a kernel that walks rows by block width instead of by stride, or that touches the
  // spare bytes, makes the two copies differ.
  const int blockBytes = d * bytesPerPixel;
  const long stride = blockBytes + rng.Int(0, 9);
  const std::size_t size = static_cast<std::size_t>(stride) * d;
  // Both buffers hold d rows of stride bytes; the second constructor argument is drawn from 0 to 7
  // separately for each buffer.
  checkasm::Buffer a(size, rng.Int(0, 7)), b(size, rng.Int(0, 7));
  rng.Fill(a.span());
  // The SIMD copy starts from exactly the reference's random bytes, so any difference after the
  // two calls comes from the kernels alone.
  std::memcpy(b.data(), a.data(), size);
  ref(a.data(), stride);
  simd(b.data(), stride);
  ASSERT_TRUE(checkasm::SameBytes(a, b)) << "d " << d << " stride " << stride;
  // Guards are checked on the SIMD buffer only; the reference kernel is the baseline.
  ASSERT_TRUE(b.CheckGuards());
}

TEST(MaskCheckasm, MosaicBlocks) {
  checkasm::Rng rng;
  const MosaicKernels& plain = MosaicKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const MosaicKernels& k = MosaicKernelsFor(isa);
    for (int trial = 0; trial < 50; ++trial) {
      for (int i = 0; i < 3; ++i) {
        // d is 4, 8 and 16 for i = 0, 1, 2; tree and mean blocks use two bytes per pixel and
        // planar blocks one, so d 16 gives 32-byte rows for the first two and 16-byte rows for
        // planar.
        const int d = 4 << i;
        CompareBlock(rng, plain.tree[i], k.tree[i], d, 2);
        CompareBlock(rng, plain.mean[i], k.mean[i], d, 2);
        CompareBlock(rng, plain.planar[i], k.planar[i], d, 1);
      }
    }
  }
}

TEST(MaskCheckasm, BlendRows) {
  checkasm::Rng rng;
  const BlendKernels& plain = BlendKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const BlendKernels& k = BlendKernelsFor(isa);
    for (int pairs : checkasm::EdgeWidths()) {
      // The three per-pair arrays get one entry beyond pairs, and that last entry stays zero.
      std::vector<std::uint32_t> t(pairs + 1), keep(pairs + 1), blend(pairs + 1);
      for (int i = 0; i < pairs; ++i) {
        // Each pair value packs two random 16-bit halves into one 32-bit word.
        t[i] = static_cast<std::uint32_t>(rng.Int(0, 0xFFFF)) << 16 | static_cast<std::uint32_t>(rng.Int(0, 0xFFFF));
        // keep is all ones for about one pair in four, blend for about one in two, so every
        // combination of the two masks occurs.
        keep[i] = rng.Int(0, 3) == 0 ? 0xFFFFFFFFu : 0;
        blend[i] = rng.Int(0, 1) ? 0xFFFFFFFFu : 0;
      }
      // The member pointer runs both the floor and the round row over the same inputs, and both go
      // through the same comparison.
      for (BlendRowFn BlendKernels::*fn : {&BlendKernels::floor, &BlendKernels::round}) {
        // The picture row holds four bytes per pair; each kernel gets fresh copies of the same
        // random bytes.
        checkasm::Buffer a(4 * pairs, 1), b(4 * pairs, 1);
        rng.Fill(a.span());
        std::memcpy(b.data(), a.data(), a.size());
        (plain.*fn)(a.data(), t.data(), keep.data(), blend.data(), pairs);
        (k.*fn)(b.data(), t.data(), keep.data(), blend.data(), pairs);
        ASSERT_TRUE(checkasm::SameBytes(a, b)) << "pairs " << pairs;
        ASSERT_TRUE(b.CheckGuards());
      }
    }
  }
}

}  // namespace
}  // namespace brantel::vidora
