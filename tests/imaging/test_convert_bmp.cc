// DLL_ConvertYUV2BMP: the header template and its patched fields, the
// rectangle rounding written back to the caller, bottom-up rows, the
// processor gate, and its trace lines.
#include <gtest/gtest.h>

#include <vector>

#include "checkasm.h"
#include "common/byte_reader.h"
#include "convert/convert_kernels.h"
#include "vidora/convert.h"
#include "vidora_trace_check.h"

namespace brantel::vidora {
namespace {

using Bytes = std::vector<std::uint8_t>;


// A grey UYVY picture whose luma at (x, y) is 10 * y + x, so B = G = R = luma.
Bytes GreyRamp(int w, int h) {
  Bytes p(2 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p[2 * (y * w + x)] = 128;
      p[2 * (y * w + x) + 1] = static_cast<std::uint8_t>(10 * y + x);
    }
  return p;
}

TEST(ConvertYuvToBmp, HeaderTemplateFieldsForAFullPicture) {
  const Bytes src = GreyRamp(720, 576);
  checkasm::Buffer out(54 + 3 * 720 * 576);
  int a = 0, b = 0;
  DLL_ConvertYUV2BMP(src.data(), 720, 576, nullptr, out.data(), a, b);
  ASSERT_TRUE(out.CheckGuards());
  const std::uint8_t* h = out.data();
  EXPECT_EQ(h[0], 'B');
  EXPECT_EQ(h[1], 'M');
  EXPECT_EQ(brantel::LoadLe32(h + 2), 54u + 1244160u);
  EXPECT_EQ(brantel::LoadLe32(h + 6), 0u);
  EXPECT_EQ(brantel::LoadLe32(h + 10), 54u);
  EXPECT_EQ(brantel::LoadLe32(h + 14), 40u);
  EXPECT_EQ(brantel::LoadLe32(h + 18), 720u);
  EXPECT_EQ(brantel::LoadLe32(h + 22), 576u);
  EXPECT_EQ(brantel::LoadLe16(h + 26), 1u);
  EXPECT_EQ(brantel::LoadLe16(h + 28), 24u);
  EXPECT_EQ(brantel::LoadLe32(h + 30), 0u);
  EXPECT_EQ(brantel::LoadLe32(h + 34), 1244160u);
  EXPECT_EQ(brantel::LoadLe32(h + 38), 1299u);
  EXPECT_EQ(brantel::LoadLe32(h + 42), 1299u);
  EXPECT_EQ(brantel::LoadLe32(h + 46), 0u);
  EXPECT_EQ(brantel::LoadLe32(h + 50), 0u);
  // Bottom-up: the first stored row is the picture's last.
  EXPECT_EQ(h[54], static_cast<std::uint8_t>(10 * 575));
  EXPECT_EQ(h[54 + 3 * 719], static_cast<std::uint8_t>(10 * 575 + 719));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
}

// Left 3 -> 2, width 10 -> 8 (from the rounded left: 13 - 2 = 11 -> 8), and
// the rounded edges go back into the rectangle; a rectangle reaching past
// the picture is clipped first.
TEST(ConvertYuvToBmp, RectangleRoundingAndWindowRows) {
  struct Case {
    RECT in;
    RECT back;
    int top, w, h;
  };
  const Case cases[] = {
      {{3, 1, 13, 4}, {2, 1, 10, 4}, 1, 8, 3},
      {{-4, -2, 100, 2}, {0, -2, 16, 2}, 0, 16, 2},
      {{5, 0, 8, 6}, {4, 0, 8, 6}, 0, 4, 6},
      {{7, 2, 9, 5}, {6, 2, 6, 5}, 2, 0, 3},  // narrower than 4: empty window
  };
  const int W = 16, H = 6;
  const Bytes src = GreyRamp(W, H);
  for (const Case& c : cases) {
    RECT r = c.in;
    checkasm::Buffer out(54 + 3 * c.w * c.h);
    int a = 0, b = 0;
    DLL_ConvertYUV2BMP(src.data(), W, H, &r, out.data(), a, b);
    ASSERT_TRUE(out.CheckGuards()) << c.in.left << ".." << c.in.right;
    EXPECT_EQ(r.left, c.back.left);
    EXPECT_EQ(r.right, c.back.right);
    EXPECT_EQ(r.top, c.back.top);
    EXPECT_EQ(r.bottom, c.back.bottom);
    EXPECT_EQ(brantel::LoadLe32(out.data() + 18), static_cast<std::uint32_t>(c.w));
    EXPECT_EQ(brantel::LoadLe32(out.data() + 22), static_cast<std::uint32_t>(c.h));
    EXPECT_EQ(brantel::LoadLe32(out.data() + 34), static_cast<std::uint32_t>(3 * c.w * c.h));
    EXPECT_EQ(brantel::LoadLe32(out.data() + 2), static_cast<std::uint32_t>(54 + 3 * c.w * c.h));
    for (int row = 0; row < c.h; ++row)
      for (int x = 0; x < c.w; ++x)
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(out[54 + 3 * (c.w * (c.h - 1 - row) + x) + k], 10 * (c.top + row) + c.back.left + x)
              << "row " << row << " column " << x;
  }
}

// Without MMX or MMX extensions the pixels stay black; the header is whole.
TEST(ConvertYuvToBmp, WithoutMmxPixelsAreBlack) {
  const winapi::CpuFeatures saved = winapi::SetCpuFeaturesForTesting(winapi::CpuFeatures{});
  const Bytes src = GreyRamp(8, 2);
  Bytes out(54 + 48, 0xEE);
  int a = 0, b = 0;
  DLL_ConvertYUV2BMP(src.data(), 8, 2, nullptr, out.data(), a, b);
  winapi::SetCpuFeaturesForTesting(saved);
  EXPECT_EQ(brantel::LoadLe32(out.data() + 18), 8u);
  for (std::size_t i = 54; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
}

// The trace mask is read once when the library loads, so the lines are
// checked in a child process started with a registry file of Level 7.
TEST(ConvertYuvToBmpDeathTest, TracesEntryThenEveryArgument) {
  vidora_test::ExpectTrace(
      [] {
        const Bytes src = GreyRamp(16, 4);
        Bytes out(54 + 3 * 8 * 3);
        RECT r{1, 2, 3, 4};
        int a = 5, b = 6;
        DLL_ConvertYUV2BMP(src.data(), 16, 4, &r, out.data(), a, b);
      },
      "  [TRACE] file: .\\convert.cpp  line: N function: DLL_ConvertYUV2BMP\n"
      "    [STAT] file: .\\convert.cpp  line: N  src = P\n"
      "    [STAT] file: .\\convert.cpp  line: N  width = 16\n"
      "    [STAT] file: .\\convert.cpp  line: N  height = 4\n"
      "    [STAT] file: .\\convert.cpp  line: N  rect = (Left: 1 - Top: 2 - Right: 3 - Bottom: 4 \n"
      "    [STAT] file: .\\convert.cpp  line: N  out = P\n"
      "    [STAT] file: .\\convert.cpp  line: N  bmpWidth = 5\n"
      "    [STAT] file: .\\convert.cpp  line: N  bmpHeight = 6\n");
}

}  // namespace
}  // namespace brantel::vidora
