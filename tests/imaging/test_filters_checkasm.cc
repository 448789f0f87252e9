// The brightness, contrast and sharpening kernels of every instruction set
// against the plain references, bit for bit: random and edge-biased rows of
// awkward lengths, unaligned starts, guard bytes around every output.
#include <gtest/gtest.h>

#include <cstring>

#include "checkasm.h"
#include "filters/brightness_kernels.h"
#include "filters/contrast_kernels.h"
#include "filters/sharpen_kernels.h"

namespace brantel::vidora {
namespace {

// Runs `apply` on two guarded copies of one random row (reference, then the
// instruction set) and compares them.
template <typename Apply>
void CompareRows(checkasm::Rng& rng, int n, Apply apply) {
  const std::size_t offset = static_cast<std::size_t>(rng.Int(0, 3)) * 2;
  checkasm::Buffer ref(n, offset), simd(n, offset);
  rng.Fill(ref.span());
  std::memcpy(simd.data(), ref.data(), n);
  apply(ref.data(), simd.data());
  ASSERT_TRUE(checkasm::SameBytes(ref, simd)) << "bytes " << n;
  ASSERT_TRUE(simd.CheckGuards());
}

TEST(FiltersCheckasm, Brightness) {
  checkasm::Rng rng;
  const BrightnessKernels& plain = BrightnessKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const BrightnessKernels& k = BrightnessKernelsFor(isa);
    for (int n : checkasm::EdgeWidths()) {
      for (int trial = 0; trial < 4; ++trial) {
        const auto even = static_cast<std::uint8_t>(trial == 0 ? 0 : rng.Int(0, 255));
        const auto odd = static_cast<std::uint8_t>(trial == 1 ? 255 : rng.Int(0, 255));
        CompareRows(rng, n, [&](std::uint8_t* a, std::uint8_t* b) {
          plain.add(a, n, even, odd);
          k.add(b, n, even, odd);
        });
        CompareRows(rng, n, [&](std::uint8_t* a, std::uint8_t* b) {
          plain.sub(a, n, even, odd);
          k.sub(b, n, even, odd);
        });
      }
    }
  }
}

TEST(FiltersCheckasm, Contrast) {
  checkasm::Rng rng;
  const ContrastKernels& plain = ContrastKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const ContrastKernels& k = ContrastKernelsFor(isa);
    for (int n : checkasm::EdgeWidths()) {
      for (int factor : {0, 1, 255, 256, 257, 384, 511, 512, rng.Int(0, 512)}) {
        const int words = n & ~1;
        CompareRows(rng, words, [&](std::uint8_t* a, std::uint8_t* b) {
          plain.words(a, words, factor);
          k.words(b, words, factor);
        });
        CompareRows(rng, n, [&](std::uint8_t* a, std::uint8_t* b) {
          plain.bytes(a, n, factor);
          k.bytes(b, n, factor);
        });
        const int brightness = rng.Int(-255, 255);
        CompareRows(rng, n, [&](std::uint8_t* a, std::uint8_t* b) {
          plain.brightBytes(a, n, brightness, factor);
          k.brightBytes(b, n, brightness, factor);
        });
      }
    }
  }
}

// Three source rows and a guarded output row; only [x0, x1) may change.
void CompareSharpen(checkasm::Rng& rng, SharpenRowFn ref, SharpenRowFn simd, int width, int bytesPerPixel,
                    int margin, int value) {
  const int n = width * bytesPerPixel;
  checkasm::Buffer rows(3 * n, 1), a(n, 3), b(n, 3);
  rng.Fill(rows.span());
  a.Set(0x5A);
  b.Set(0x5A);
  const int x0 = margin + rng.Int(0, 2), x1 = width - margin - rng.Int(0, 2);
  if (x1 <= x0) return;
  const SharpenWeights w = SharpenWeightsFor(value);
  ref(rows.data(), rows.data() + n, rows.data() + 2 * n, a.data(), x0, x1, w);
  simd(rows.data(), rows.data() + n, rows.data() + 2 * n, b.data(), x0, x1, w);
  ASSERT_TRUE(checkasm::SameBytes(a, b)) << "width " << width << " x0 " << x0 << " x1 " << x1 << " value " << value;
  ASSERT_TRUE(b.CheckGuards());
  for (int i = 0; i < x0 * bytesPerPixel; ++i) ASSERT_EQ(b[i], 0x5A);
  for (int i = x1 * bytesPerPixel; i < n; ++i) ASSERT_EQ(b[i], 0x5A);
}

TEST(FiltersCheckasm, Sharpen) {
  checkasm::Rng rng;
  const SharpenKernels& plain = SharpenKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : checkasm::SimdIsas()) {
    SCOPED_TRACE(KernelIsaName(isa));
    const SharpenKernels& k = SharpenKernelsFor(isa);
    for (int width : checkasm::EdgeWidths()) {
      for (int value : {1, 50, 100, rng.Int(1, 100)}) {
        CompareSharpen(rng, plain.uyvy, k.uyvy, width, 2, 1, value);
        CompareSharpen(rng, plain.planar, k.planar, width, 1, 2, value);
      }
    }
  }
}

// A plane of `rows` source rows; the plane kernel computes rows
// [rowBegin, rowEnd) in one call and must give what the plain row kernel
// gives row after row, and write nothing else of the destination.
void CompareSharpenPlane(checkasm::Rng& rng, SharpenRowFn ref, SharpenPlaneFn simd, int width, int bytesPerPixel,
                         int margin, int rows, int value) {
  const long stride = static_cast<long>(width) * bytesPerPixel + rng.Int(0, 40);
  const long n = stride * rows;
  // Any source alignment: the plane kernels lay their blocks from an aligned
  // source position, with one more block before it.
  checkasm::Buffer src(n, static_cast<std::size_t>(rng.Int(0, 33))), a(n, 3), b(n, 3);
  rng.Fill(src.span());
  a.Set(0x5A);
  b.Set(0x5A);
  const int x0 = margin + rng.Int(0, 2), x1 = width - margin - rng.Int(0, 2);
  const int rowBegin = rng.Int(1, 2), rowEnd = rows - rng.Int(1, 2);
  if (x1 <= x0 || rowEnd <= rowBegin) return;
  const SharpenWeights w = SharpenWeightsFor(value);
  for (int y = rowBegin; y < rowEnd; ++y) {
    const std::uint8_t* cur = src.data() + y * stride;
    ref(cur - stride, cur, cur + stride, a.data() + y * stride, x0, x1, w);
  }
  simd(src.data(), b.data(), stride, rowBegin, rowEnd, x0, x1, w);
  ASSERT_TRUE(checkasm::SameBytes(a, b)) << "width " << width << " rows " << rowBegin << ".." << rowEnd << " x0 "
                                         << x0 << " x1 " << x1 << " value " << value;
  ASSERT_TRUE(b.CheckGuards());
}

TEST(FiltersCheckasm, SharpenPlane) {
  checkasm::Rng rng;
  const SharpenKernels& plain = SharpenKernelsFor(KernelIsa::kPlain);
  for (KernelIsa isa : kAllKernelIsas) {
    SCOPED_TRACE(KernelIsaName(isa));
    if (!KernelIsaSupported(isa)) continue;
    const SharpenKernels& k = SharpenKernelsFor(isa);
    for (int width : checkasm::EdgeWidths()) {
      for (int rows : {3, 4, 7, rng.Int(5, 20)}) {
        const int value = rng.Int(1, 100);
        CompareSharpenPlane(rng, plain.uyvy, k.uyvyPlane, width, 2, 1, rows, value);
        CompareSharpenPlane(rng, plain.planar, k.planarPlane, width, 1, 2, rows, value);
      }
    }
  }
}

}  // namespace
}  // namespace brantel::vidora
