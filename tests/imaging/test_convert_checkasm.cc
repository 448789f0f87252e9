// Every conversion kernel table (one per instruction set this processor has)
// against the plain references, bit for bit, on seeded edge-biased input of
// awkward lengths and unaligned starts, with guard bytes around every output.
#include <gtest/gtest.h>

#include "checkasm.h"
#include "convert/convert_kernels.h"

namespace brantel::vidora {
namespace {

// Runs each test once per instruction set listed by checkasm::SupportedIsas(). The fixture binds
// that set's kernel table and keeps one rng_, so the lengths, offsets and sample bytes all come
// from a single random sequence within a test.
class ConvertCheckasm : public ::testing::TestWithParam<KernelIsa> {
 protected:
  // GetParam() is usable while the fixture is being constructed, so the table for this run's
  // instruction set is bound once here and used by every call in the test.
  const ConvertKernels& kernels_ = ConvertKernelsFor(GetParam());
  checkasm::Rng rng_;

  // The lengths to try: the edge list plus a few random ones.
  std::vector<int> Lengths() {
    // Starts from checkasm's fixed edge widths, then adds eight random lengths drawn from
    // rng_.Int(0, 1000).
    std::vector<int> n = checkasm::EdgeWidths();
    for (int i = 0; i < 8; ++i) n.push_back(rng_.Int(0, 1000));
    return n;
  }
  // A small start offset drawn from rng_.Int(0, 3), given to a Buffer so that reads and writes
  // begin off the buffer's natural alignment.
  std::size_t Offset() { return static_cast<std::size_t>(rng_.Int(0, 3)); }
};

TEST_P(ConvertCheckasm, MergeUyvyRow) {
  for (int pairs : Lengths()) {
    SCOPED_TRACE("pairs " + std::to_string(pairs));
    // Each pair holds two luma samples and one U and one V, so y is twice the length of u and v.
    // Each buffer gets its own random offset.
    checkasm::Buffer y(2 * pairs, Offset()), u(pairs, Offset()), v(pairs, Offset());
    rng_.Fill(y.span()), rng_.Fill(u.span()), rng_.Fill(v.span());
    // Merged output is 4 bytes per pair. Only the kernel's destination is offset, so the reference
    // always writes at the default start.
    checkasm::Buffer want(4 * pairs), got(4 * pairs, Offset());
    MergeUyvyRow_C(y.data(), u.data(), v.data(), want.data(), pairs);
    kernels_.mergeUyvy(y.data(), u.data(), v.data(), got.data(), pairs);
    ASSERT_TRUE(checkasm::SameBytes(want, got));
    ASSERT_TRUE(got.CheckGuards());
  }
}

TEST_P(ConvertCheckasm, SplitUyvyRows) {
  for (int width : Lengths()) {
    SCOPED_TRACE("width " + std::to_string(width));
    checkasm::Buffer src(2 * width + 2, Offset());
    rng_.Fill(src.span());
    checkasm::Buffer wantY(width), gotY(width, Offset());
    SplitUyvyLumaRow_C(src.data(), wantY.data(), width);
    kernels_.splitUyvyLuma(src.data(), gotY.data(), width);
    ASSERT_TRUE(checkasm::SameBytes(wantY, gotY));
    ASSERT_TRUE(gotY.CheckGuards());

    // An odd width splits its luma fully but its chroma only for whole pairs. For example, width 7
    // gives 3 pairs, and the last pixel's chroma is not split.
    const int pairs = width / 2;
    checkasm::Buffer wantU(pairs), wantV(pairs), gotU(pairs, Offset()), gotV(pairs, Offset());
    SplitUyvyChromaRow_C(src.data(), wantU.data(), wantV.data(), pairs);
    kernels_.splitUyvyChroma(src.data(), gotU.data(), gotV.data(), pairs);
    ASSERT_TRUE(checkasm::SameBytes(wantU, gotU));
    ASSERT_TRUE(checkasm::SameBytes(wantV, gotV));
    ASSERT_TRUE(gotU.CheckGuards());
    ASSERT_TRUE(gotV.CheckGuards());
  }
}

TEST_P(ConvertCheckasm, UyvyToRgbRows) {
  for (int pairs : Lengths()) {
    SCOPED_TRACE("pairs " + std::to_string(pairs));
    checkasm::Buffer src(4 * pairs, Offset());
    rng_.Fill(src.span());
    // RGB32 is 8 bytes per pair (two 4-byte pixels). RGB24 is 6 bytes per pair.
    checkasm::Buffer want32(8 * pairs), got32(8 * pairs, Offset());
    UyvyToRgb32Row_C(src.data(), want32.data(), pairs);
    kernels_.uyvyToRgb32(src.data(), got32.data(), pairs);
    ASSERT_TRUE(checkasm::SameBytes(want32, got32));
    ASSERT_TRUE(got32.CheckGuards());

    // The streaming form, on an aligned and an unaligned destination.
    for (std::size_t offset : {0, 4}) {
      checkasm::Buffer streamed(8 * pairs, offset);
      // The streaming kernel is compared against the same want32 as the plain one, so both forms
      // must produce identical bytes.
      kernels_.uyvyToRgb32Stream(src.data(), streamed.data(), pairs);
      ASSERT_TRUE(checkasm::SameBytes(want32, streamed)) << "streaming, offset " << offset;
      ASSERT_TRUE(streamed.CheckGuards());
    }

    checkasm::Buffer want24(6 * pairs), got24(6 * pairs, Offset());
    UyvyToRgb24Row_C(src.data(), want24.data(), pairs);
    kernels_.uyvyToRgb24(src.data(), got24.data(), pairs);
    ASSERT_TRUE(checkasm::SameBytes(want24, got24));
    ASSERT_TRUE(got24.CheckGuards());
  }
}

TEST_P(ConvertCheckasm, I420ToRgb32Row) {
  for (int width : Lengths()) {
    width &= ~1;  // the row kernel serves whole chroma columns
    SCOPED_TRACE("width " + std::to_string(width));
    // The width is even at this point, so u and v hold exactly width / 2 samples each.
    checkasm::Buffer y(width, Offset()), u(width / 2, Offset()), v(width / 2, Offset());
    rng_.Fill(y.span()), rng_.Fill(u.span()), rng_.Fill(v.span());
    checkasm::Buffer want(4 * width), got(4 * width, Offset());
    I420ToRgb32Row_C(y.data(), u.data(), v.data(), want.data(), width);
    kernels_.i420ToRgb32(y.data(), u.data(), v.data(), got.data(), width);
    ASSERT_TRUE(checkasm::SameBytes(want, got));
    ASSERT_TRUE(got.CheckGuards());
  }
}

// Every width from 1 to 70 (odd ones too: the last pixel takes the chroma
// column after the last pair), 720, and a few random ones.
std::vector<int> WidthsUpTo70(checkasm::Rng& rng) {
  std::vector<int> widths;
  for (int w = 1; w <= 70; ++w) widths.push_back(w);
  widths.push_back(720);
  for (int i = 0; i < 4; ++i) widths.push_back(rng.Int(71, 1000));
  return widths;
}

TEST_P(ConvertCheckasm, I420ToRgb24Row) {
  for (int width : WidthsUpTo70(rng_)) {
    SCOPED_TRACE("width " + std::to_string(width));
    // Rounds up so an odd width has a chroma column for its last pixel. For example, width 5 gives
    // chroma 3.
    const int chroma = (width + 1) / 2;
    checkasm::Buffer y(width, Offset()), u(chroma, Offset()), v(chroma, Offset());
    rng_.Fill(y.span()), rng_.Fill(u.span()), rng_.Fill(v.span());
    checkasm::Buffer want(3 * width), got(3 * width, Offset());
    I420ToRgb24Row_C(y.data(), u.data(), v.data(), want.data(), width);
    kernels_.i420ToRgb24(y.data(), u.data(), v.data(), got.data(), width);
    ASSERT_TRUE(checkasm::SameBytes(want, got));
    ASSERT_TRUE(got.CheckGuards());
  }
}

TEST_P(ConvertCheckasm, Rgb24ToRgb32Row) {
  for (int width : WidthsUpTo70(rng_)) {
    SCOPED_TRACE("width " + std::to_string(width));
    checkasm::Buffer src(3 * width, Offset());
    rng_.Fill(src.span());
    // The destinations start non-zero, so a missed fourth byte shows.
    checkasm::Buffer want(4 * width), got(4 * width, Offset());
    want.Set(0xEE), got.Set(0xEE);
    Rgb24ToRgb32Row_C(src.data(), want.data(), width);
    kernels_.rgb24ToRgb32(src.data(), got.data(), width);
    ASSERT_TRUE(checkasm::SameBytes(want, got));
    ASSERT_TRUE(got.CheckGuards());
  }
}

// Every U, V pair at once: the 16-bit arithmetic must match the reference
// over the whole input range, not only on random samples.
TEST_P(ConvertCheckasm, UyvyToRgb32EveryChromaPair) {
  // 256 * 256 pairs, one for each possible (U, V) byte combination.
  constexpr int kPairs = 256 * 256;
  checkasm::Buffer src(4 * kPairs);
  for (int i = 0; i < kPairs; ++i) {
    // U is the low byte of i and V is the high byte. For example, i = 0x0102 gives U = 2 and V =
    // 1, so each combination appears exactly once.
    src[4 * i] = static_cast<std::uint8_t>(i & 255);
    src[4 * i + 2] = static_cast<std::uint8_t>(i >> 8);
    // The two luma samples step through values by 7 and by 13 (one counting down from 255), so the
    // chroma combinations meet a spread of luma values rather than one fixed Y.
    src[4 * i + 1] = static_cast<std::uint8_t>((i * 7) & 255);
    src[4 * i + 3] = static_cast<std::uint8_t>(255 - ((i * 13) & 255));
  }
  checkasm::Buffer want(8 * kPairs), got(8 * kPairs);
  UyvyToRgb32Row_C(src.data(), want.data(), kPairs);
  kernels_.uyvyToRgb32(src.data(), got.data(), kPairs);
  EXPECT_TRUE(checkasm::SameBytes(want, got));

  // The same samples, split into planes, so the I420 kernels see every chroma combination as well.
  // Each chroma column serves two luma samples, which makes the width 2 * kPairs.
  checkasm::Buffer y(2 * kPairs), u(kPairs), v(kPairs), want2(8 * kPairs), got2(8 * kPairs);
  for (int i = 0; i < kPairs; ++i) {
    u[i] = src[4 * i], v[i] = src[4 * i + 2], y[2 * i] = src[4 * i + 1], y[2 * i + 1] = src[4 * i + 3];
  }
  I420ToRgb32Row_C(y.data(), u.data(), v.data(), want2.data(), 2 * kPairs);
  kernels_.i420ToRgb32(y.data(), u.data(), v.data(), got2.data(), 2 * kPairs);
  EXPECT_TRUE(checkasm::SameBytes(want2, got2));

  checkasm::Buffer want3(6 * kPairs), got3(6 * kPairs);
  I420ToRgb24Row_C(y.data(), u.data(), v.data(), want3.data(), 2 * kPairs);
  kernels_.i420ToRgb24(y.data(), u.data(), v.data(), got3.data(), 2 * kPairs);
  EXPECT_TRUE(checkasm::SameBytes(want3, got3));
}

// IsaName names each instantiation after its instruction set, so a failure report identifies the
// kernel table that failed.
INSTANTIATE_TEST_SUITE_P(Isa, ConvertCheckasm, ::testing::ValuesIn(checkasm::SupportedIsas()),
                         checkasm::IsaName);

}  // namespace
}  // namespace brantel::vidora
