// The flat conversion functions: their arithmetic on hand-worked values,
// their stride units and layouts, and the sizes outside the grouped loops.
// Tests that depend on the kernels run once per processor path.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "checkasm.h"
#include "convert/convert_kernels.h"
#include "deinterlace/deinterlace_kernels.h"
#include "test_convert_paths.h"
#include "vidora/convert.h"
#include "winapi/cpu.h"

namespace brantel::vidora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A UYVY picture where every pair is the same (U, Y0, V, Y1).
Bytes UyvyFill(int width, int height, std::uint8_t u, std::uint8_t y0, std::uint8_t v, std::uint8_t y1) {
  Bytes p(2 * width * height);
  for (std::size_t i = 0; i + 3 < p.size(); i += 4) p[i] = u, p[i + 1] = y0, p[i + 2] = v, p[i + 3] = y1;
  return p;
}

using ConvertPaths = ProcessorPathTest;

// U = V = 128 gives B = G = R = Y in every variant (the two +1 terms of G in
// the 8-bit rule shift to 0).
PATH_TEST(ConvertPaths, GreyStaysGreyInEveryVariant) {
  for (int y : {0, 1, 16, 127, 128, 200, 254, 255}) {
    SCOPED_TRACE("luma " + std::to_string(y));
    const auto Y = static_cast<std::uint8_t>(y);
    const Bytes uyvy = UyvyFill(24, 2, 128, Y, 128, Y);
    Bytes rgb32(24 * 2 * 4), rgb24(24 * 2 * 3), hiq(24 * 2 * 4, 0xEE), planar(24 * 2 * 4, 0xEE);
    ConvertYUV2RGBFast(rgb32.data(), 24, uyvy.data(), 24, 24, 2);
    ConvertYUV2RGB24Fast(rgb24.data(), 72, uyvy.data(), 24, 24, 2);
    ConvertYUV2RGBHiQ(hiq.data(), 24, uyvy.data(), 24, 24, 2);
    const Bytes luma(24 * 2, Y), chroma(12, 128);
    YUVPlanar420ToRGB(luma.data(), chroma.data(), chroma.data(), 24, 2,
                      reinterpret_cast<std::uint16_t*>(planar.data()), 48);
    for (int i = 0; i < 48; ++i) {
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(rgb32[4 * i + k], Y) << "pixel " << i;
        ASSERT_EQ(rgb24[3 * i + k], Y) << "pixel " << i;
        ASSERT_EQ(hiq[4 * i + k], Y) << "pixel " << i;
        ASSERT_EQ(planar[4 * i + k], Y) << "pixel " << i;
      }
      ASSERT_EQ(rgb32[4 * i + 3], Y) << "fourth byte holds the luma";
      ASSERT_EQ(hiq[4 * i + 3], 0);
      ASSERT_EQ(planar[4 * i + 3], 0);
    }
  }
}

// The 8-bit rule on worked values; the second row shows the two G terms
// shifted separately: (89 >> 8) + (184 >> 8) = 0, where one shift gives 1.
PATH_TEST(ConvertPaths, FastRuleWorkedValues) {
  struct Case {
    std::uint8_t u, y, v;
    std::array<int, 3> bgr;
  };
  const Case cases[] = {
      {255, 100, 0, {255, 147, 0}},     // 453*127 >> 8 = 224; (1 - 11176) >> 8 = -44; 23425 >> 8 = 91; -45952 >> 8 = -180
      {127, 100, 127, {98, 100, 98}},   // -453 >> 8 = -2; 89 >> 8 = 0; 184 >> 8 = 0
      {0, 0, 255, {0, 0, 178}},         // -57984 >> 8 = -227; 44 + (-23240 >> 8 = -91); 45593 >> 8 = 178
  };
  for (const Case& c : cases) {
    const Bytes uyvy = UyvyFill(8, 1, c.u, c.y, c.v, c.y);
    Bytes rgb32(8 * 4), rgb24(8 * 3);
    ConvertYUV2RGBFast(rgb32.data(), 8, uyvy.data(), 8, 8, 1);
    ConvertYUV2RGB24Fast(rgb24.data(), 24, uyvy.data(), 8, 8, 1);
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rgb32[4 * i + k], c.bgr[k]) << "pixel " << i << " byte " << k;
        EXPECT_EQ(rgb24[3 * i + k], c.bgr[k]) << "pixel " << i << " byte " << k;
      }
  }
}

// Strides: dstStride in 32-bit pixels (Fast, HiQ) or bytes (RGB24), srcStride
// in pixels rounded down to even; bytes outside the rows stay untouched.
PATH_TEST(ConvertPaths, UyvyToRgbStrideUnits) {
  const int width = 6, height = 3, srcStride = 9;  // rows at (9 / 2) * 4 = 16 bytes
  Bytes src(16 * height);
  for (int r = 0; r < height; ++r)
    for (int i = 0; i < 16; i += 4) {
      src[16 * r + i] = src[16 * r + i + 2] = 128;
      src[16 * r + i + 1] = src[16 * r + i + 3] = static_cast<std::uint8_t>(10 + r);
    }
  Bytes rgb32(8 * 4 * height, 0xEE), rgb24(20 * height, 0xEE);
  ConvertYUV2RGBFast(rgb32.data(), 8, src.data(), srcStride, width, height);
  ConvertYUV2RGB24Fast(rgb24.data(), 20, src.data(), srcStride, width, height);
  for (int r = 0; r < height; ++r) {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rgb32[32 * r + 4 * i], i < width ? 10 + r : 0xEE) << r << "," << i;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rgb24[20 * r + i], i < 3 * width ? 10 + r : 0xEE) << r << "," << i;
  }
}

// Width 20: 16 pixels in 6-bit fixed point, 4 in floating point, which differ
// here: fixed (0, 32, 202), float (0, 33, 203). An odd last row is untouched,
// and dstStride counts 16-bit units.
PATH_TEST(ConvertPaths, PlanarFixedPointThenFloatTail) {
  const int width = 20, height = 3, pitch = 96;  // bytes; dstStride = 48
  const Bytes Y(width * height, 77), U(10 * 2, 68), V(10 * 2, 218);
  Bytes out(pitch * height, 0xEE);
  YUVPlanar420ToRGB(Y.data(), U.data(), V.data(), width, height, reinterpret_cast<std::uint16_t*>(out.data()),
                    pitch / 2);
  for (int r = 0; r < height; ++r)
    for (int i = 0; i < pitch / 4; ++i) {
      std::array<int, 4> want{0xEE, 0xEE, 0xEE, 0xEE};
      if (r < 2 && i < 16) want = {0, 32, 202, 0};
      else if (r < 2 && i < width) want = {0, 33, 203, 0};
      for (int k = 0; k < 4; ++k) ASSERT_EQ(out[r * pitch + 4 * i + k], want[k]) << "row " << r << " pixel " << i;
    }
}

// Each chroma sample serves a 2 x 2 block.
PATH_TEST(ConvertPaths, PlanarChromaPerTwoByTwo) {
  const int width = 32, height = 4;
  Bytes Y(width * height, 100), U(16 * 2, 128), V(16 * 2, 128);
  U[16 + 5] = 255;  // chroma row 1, column 5: pixels (10..11, 2..3)
  Bytes out(4 * width * height);
  YUVPlanar420ToRGB(Y.data(), U.data(), V.data(), width, height, reinterpret_cast<std::uint16_t*>(out.data()),
                    2 * width);
  for (int r = 0; r < height; ++r)
    for (int i = 0; i < width; ++i) {
      const bool hit = r >= 2 && (i == 10 || i == 11);
      EXPECT_EQ(out[4 * (r * width + i)], hit ? 255 : 100) << r << "," << i;  // (6400 + 14351) >> 6 = 324
    }
}

// A parabola through the neighbours' chroma, a quarter step each way:
// U = 100, 102, 104 gives 101.5 and 102.5 for the middle pair; neighbours 5
// or more away leave the chroma as it is, and so do the first and last pairs.
PATH_TEST(ConvertPaths, HiQRefinesChromaBetweenCloseNeighbours) {
  struct Case {
    std::array<std::uint8_t, 3> u;
    std::array<int, 4> bg;  // B, G of the middle pair's first and second pixel (Y 100, V 128)
  };
  const Case cases[] = {
      {{100, 102, 104}, {53, 109, 54, 108}},  // 101.5 and 102.5 (unrefined 102 would give 53, 108 twice)
      {{100, 105, 110}, {59, 107, 59, 107}},  // |105 - 100| = 5: not refined
  };
  for (const Case& c : cases) {
    Bytes src;
    for (auto u : c.u) src.insert(src.end(), {u, 100, 128, 100});
    Bytes out(3 * 2 * 4);
    ConvertYUV2RGBHiQ(out.data(), 6, src.data(), 6, 6, 1);
    EXPECT_EQ(out[8], c.bg[0]);
    EXPECT_EQ(out[9], c.bg[1]);
    EXPECT_EQ(out[12], c.bg[2]);
    EXPECT_EQ(out[13], c.bg[3]);
    // The first pair is never refined: both pixels alike.
    EXPECT_EQ(out[0], out[4]);
    EXPECT_EQ(out[1], out[5]);
  }
}

INSTANTIATE_PATHS(ConvertPaths);

TEST(ConvertRgbToYuv, WorkedColoursAndModeByte) {
  struct Case {
    int r, g, b, mode;
    std::uint32_t want;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 0x00800080u},      {0, 0, 0, 0, 0xFF800080u},   {0, 0, 0, 2, 0xFF800080u},
      {255, 255, 255, 1, 0x0080FF80u}, {255, 0, 0, 1, 0x00FF4C54u}, {0, 255, 0, 7, 0xFF15952Bu},
      {0, 0, 255, 1, 0x006B1DFFu},    {100, 150, 200, 1, 0x00628CA1u},
      {1000, -5, 3, 1, 0x00FFFF00u},  // out-of-range inputs clamp
  };
  for (const Case& c : cases)
    EXPECT_EQ(DLL_ConvertRGBtoYUV(c.r, c.g, c.b, c.mode), c.want) << c.r << "," << c.g << "," << c.b << " mode " << c.mode;
}

// Without MMX and MMX extensions the 8-bit conversions leave the destination
// untouched; RGB24 needs MMX itself.
TEST(ConvertCpuGate, FastConversionsNeedMmx) {
  const Bytes uyvy = UyvyFill(8, 2, 128, 50, 128, 50);
  struct Case {
    bool mmx, mmxExt, wantRgb32, wantRgb24;
  };
  for (const Case& c : {Case{false, false, false, false}, Case{false, true, true, false}, Case{true, false, true, true}}) {
    winapi::CpuFeatures cpu;
    cpu.mmx = c.mmx, cpu.mmxExt = c.mmxExt;
    const winapi::CpuFeatures saved = winapi::SetCpuFeaturesForTesting(cpu);
    Bytes rgb32(8 * 2 * 4, 0xEE), rgb24(8 * 2 * 3, 0xEE);
    ConvertYUV2RGBFast(rgb32.data(), 8, uyvy.data(), 8, 8, 2);
    ConvertYUV2RGB24Fast(rgb24.data(), 24, uyvy.data(), 8, 8, 2);
    winapi::SetCpuFeaturesForTesting(saved);
    EXPECT_EQ(rgb32[0], c.wantRgb32 ? 50 : 0xEE) << c.mmx << c.mmxExt;
    EXPECT_EQ(rgb24[0], c.wantRgb24 ? 50 : 0xEE) << c.mmx << c.mmxExt;
  }
}

// BRANTEL_CPU=plain, read when the library loads, selects the plain rows for
// the whole library (checked in a child process started with it).
TEST(ConvertKernelChoiceDeathTest, PlainMaskSelectsReferenceRows) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  setenv("BRANTEL_CPU", "plain", 1);
  auto check = [] {
    const ConvertKernels& k = Convert();
    const DeinterlaceKernels& d = Deinterlace();
    const bool plain = k.mergeUyvy == MergeUyvyRow_C && k.splitUyvyLuma == SplitUyvyLumaRow_C &&
                       k.splitUyvyChroma == SplitUyvyChromaRow_C && k.uyvyToRgb32 == UyvyToRgb32Row_C &&
                       k.uyvyToRgb32Stream == UyvyToRgb32Row_C && k.uyvyToRgb24 == UyvyToRgb24Row_C &&
                       k.i420ToRgb32 == I420ToRgb32Row_C && d.average == AverageRow_C &&
                       d.deinterlace == DeinterlaceRow_C && ConvertHasMmx() && !ConvertHasMmxExtensions();
    std::exit(plain ? 0 : 1);
  };
  EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
  unsetenv("BRANTEL_CPU");
}

}  // namespace
}  // namespace brantel::vidora
