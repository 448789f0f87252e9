// Brightness, contrast and colour removal: the arithmetic on luma and the
// chroma byte beside it, clamping of values, selections and their clipping,
// and the trace lines.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "checkasm.h"
#include "test_filters_support.h"
#include "vidora/filters.h"

namespace {

using filters_test::Bytes;
using filters_test::FlatUyvy;

// Each byte is the low 8 bits of one Mersenne Twister draw, so a given seed gives the same buffer
// on every run and the failing case can be replayed.
Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

// The assertions read each 4-byte group as U, Y, V, Y. The chroma bytes must stay 17 and 240 while
// both luma bytes take the saturated sum: for example, 230 + 40 = 270 ends at 255, and 250 - 255
// ends at 0.
TEST(BrightnessFilter, ValueIsClampedAndOnlyLumaMoves) {
  struct Case {
    int value;
    std::uint8_t luma, expected;
  } cases[] = {{300, 10, 255}, {255, 0, 255}, {-300, 250, 0}, {40, 100, 140}, {40, 230, 255}, {-40, 30, 0},
               {-40, 100, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes p = FlatUyvy(6, 3, c.luma, 17, 240);
    BrightnessFilter(p.data(), 6, 3, c.value);
    for (std::size_t i = 0; i < p.size(); i += 4) {
      ASSERT_EQ(p[i], 17);
      ASSERT_EQ(p[i + 1], c.expected);
      ASSERT_EQ(p[i + 2], 240);
      ASSERT_EQ(p[i + 3], c.expected);
    }
  }
}

// Each call hits a no-op case: a zero value, a zero width, a zero height, or a null image.
TEST(BrightnessFilter, NothingHappensForNullZeroSizesOrZeroValue) {
  Bytes p = Random(2 * 8 * 4, 1), copy = p;
  BrightnessFilter(p.data(), 8, 4, 0);
  BrightnessFilter(p.data(), 0, 4, 50);
  BrightnessFilter(p.data(), 8, 0, 50);
  BrightnessFilter(nullptr, 8, 4, 50);
  // Contrast 0 is a no-op too. It gives F = 256, so Y' = 128 + floor((256 Y + C - 32768) / 256) =
  // Y, because the chroma byte C is below 256.
  ContrastFilter(p.data(), 8, 4, 0);
  EXPECT_EQ(p, copy);
}

// The luma sum 200 + 100 = 300 saturates to 255 at every sample, including the fifteenth, which
// has no partner in a pair.
TEST(BrightnessFilterPlanar, ChangesOnlyTheLumaPlane) {
  // An odd number of luma samples: the last one is moved too.
  const int w = 5, h = 3;
  // The chroma buffers are filled with 7 and 9, so any write to them shows up in the checks below.
  Bytes y(w * h, 200), u(4, 7), v(4, 9);
  BrightnessFilterPlanar(y.data(), u.data(), v.data(), w, h, 100);
  EXPECT_EQ(y, Bytes(w * h, 255));
  EXPECT_EQ(u, Bytes(4, 7));
  EXPECT_EQ(v, Bytes(4, 9));
}

// Contrast: Y' = clamp(128 + floor((256 Y + C - 32768) F / 65536)) with the
// chroma byte C in the low bits of the word; the Y plane uses C = 0.
TEST(ContrastFilter, ChromaByteEntersTheProduct) {
  struct Case {
    int value;
    std::uint8_t luma, chroma, expected;
  } cases[] = {
      {-100, 0, 0, 128},   {-100, 255, 255, 128}, {-250, 10, 0, 128},  // F = 0
      {100, 192, 0, 255},  {100, 100, 0, 72},                         // F = 512
      {100, 100, 255, 73},                                             // the chroma byte rounds up
      {1000, 100, 0, 72},                                              // clamped to 100
      {50, 200, 0, 236},                                               // F = 384: 128 + 108
      {50, 20, 0, 0},                                                  // 128 - 162 < 0
  };
  // A worked case for F = 512 with luma 100 and chroma 255: (25600 + 255 - 32768) * 512 / 65536 =
  // -54.01. Its floor is -55, which gives 73 rather than the 72 that chroma 0 yields.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " " << int(c.luma) << " " << int(c.chroma));
    Bytes p = FlatUyvy(4, 2, c.luma, c.chroma, c.chroma);
    ContrastFilter(p.data(), 4, 2, c.value);
    // The bytes alternate chroma then luma. FlatUyvy gets the same value for U and V, so every
    // luma byte sees the same C.
    for (std::size_t i = 0; i < p.size(); i += 2) {
      ASSERT_EQ(p[i], c.chroma);
      ASSERT_EQ(p[i + 1], c.expected);
    }
  }
}

// U and V are passed as null; this path only reads and writes the luma plane. Case (25, 255) gives
// F = 320: 32512 * 320 / 65536 = 158.75, which floors to 158, and 128 + 158 = 286 clamps to 255.
TEST(ContrastFilterPlanar, LumaPlaneRule) {
  struct Case {
    int value;
    std::uint8_t luma, expected;
  } cases[] = {{100, 192, 255}, {100, 100, 72}, {-100, 7, 128}, {-50, 0, 64}, {25, 255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Bytes y(7 * 3, c.luma);
    ContrastFilterPlanar(y.data(), nullptr, nullptr, 7, 3, c.value);
    EXPECT_EQ(y, Bytes(7 * 3, c.expected));
  }
}

// The values include brightness -300 and contrast 150, past their clamps. So the one-pass form
// must clamp each value the same way the separate filters do, and match them byte for byte.
TEST(BrightnessContrastFilterPlanar, BrightnessThenContrastInOnePass) {
  const int w = 37, h = 5;
  const Bytes original = Random(w * h, 2);
  for (int b : {-300, -40, 0, 60, 255}) {
    for (int c : {-100, -30, 0, 45, 100, 150}) {
      SCOPED_TRACE(::testing::Message() << b << " " << c);
      Bytes both = original, steps = original;
      BrightnessContrastFilterPlanar(both.data(), nullptr, nullptr, w, h, b, c);
      BrightnessFilterPlanar(steps.data(), nullptr, nullptr, w, h, b);
      ContrastFilterPlanar(steps.data(), nullptr, nullptr, w, h, c);
      ASSERT_EQ(both, steps);
    }
  }
}

// Every rectangle variant changes exactly the clipped selection, as the whole
// picture filter would.
TEST(RectFilters, ChangeExactlyTheClippedSelection) {
  const int w = 23, h = 9;
  // The selections cover the cases the filters must clip: a start left of and above the picture,
  // an end past the right and bottom edges, an empty width (left equals right), the full picture,
  // and a single pixel.
  const RECT selections[] = {{3, 2, 20, 7}, {-5, -1, 4, 3}, {19, 6, 40, 30}, {5, 5, 5, 8}, {0, 0, w, h}, {7, 1, 8, 2}};
  struct Filter {
    const char* name;
    bool packed;
    std::function<void(std::uint8_t*, const RECT*)> rect;
    std::function<void(std::uint8_t*)> whole;
  } filters[] = {
      {"brightness", true, [&](std::uint8_t* p, const RECT* r) { RectBrightnessFilter(p, w, h, 70, r); },
       [&](std::uint8_t* p) { BrightnessFilter(p, w, h, 70); }},
      {"contrast", true, [&](std::uint8_t* p, const RECT* r) { RectContrastFilter(p, w, h, -35, r); },
       [&](std::uint8_t* p) { ContrastFilter(p, w, h, -35); }},
      {"grey", true, [&](std::uint8_t* p, const RECT* r) { RectRemoveChromaFilter(p, w, h, r); },
       [&](std::uint8_t* p) { RemoveChromaFilter(p, w, h); }},
      {"brightness planar", false,
       [&](std::uint8_t* p, const RECT* r) { RectBrightnessFilterPlanar(p, nullptr, nullptr, w, h, -90, r); },
       [&](std::uint8_t* p) { BrightnessFilterPlanar(p, nullptr, nullptr, w, h, -90); }},
      {"contrast planar", false,
       [&](std::uint8_t* p, const RECT* r) { RectContrastFilterPlanar(p, nullptr, nullptr, w, h, 80, r); },
       [&](std::uint8_t* p) { ContrastFilterPlanar(p, nullptr, nullptr, w, h, 80); }},
      {"both planar", false,
       [&](std::uint8_t* p, const RECT* r) { RectBrightnessContrastFilterPlanar(p, nullptr, nullptr, w, h, 30, -60, r); },
       [&](std::uint8_t* p) { BrightnessContrastFilterPlanar(p, nullptr, nullptr, w, h, 30, -60); }},
  };
  for (const Filter& f : filters) {
    // A UYVY pixel spans two bytes and a luma-plane pixel spans one. The per-pixel inside test
    // therefore requires the packed filters to change both bytes of a selected pixel and neither
    // byte of any other.
    const int bpp = f.packed ? 2 : 1;
    const Bytes original = Random(static_cast<std::size_t>(bpp) * w * h, 3);
    Bytes whole = original;
    f.whole(whole.data());
    for (const RECT& r : selections) {
      SCOPED_TRACE(::testing::Message() << f.name << " " << r.left << "," << r.top << "," << r.right << ","
                                        << r.bottom);
      checkasm::Buffer p(original.size(), 1);
      std::memcpy(p.data(), original.data(), original.size());
      f.rect(p.data(), &r);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The selection is half-open, and x and y only run over the picture. Any part of a
          // rectangle outside it is simply never compared, which is what makes the clipping
          // checkable.
          const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          for (int k = 0; k < bpp; ++k) {
            const std::size_t i = static_cast<std::size_t>(bpp) * (y * w + x) + k;
            ASSERT_EQ(p[i], inside ? whole[i] : original[i]) << "x " << x << " y " << y;
          }
        }
      // The guard bytes around the copy catch writes that clipping should have stopped, such as
      // those from the selections reaching to 40 x 30.
      EXPECT_TRUE(p.CheckGuards());
      Bytes untouched(p.data(), p.data() + p.size());
      // A null selection must leave the already filtered bytes exactly as they are, so null here
      // means no change at all rather than the whole picture.
      f.rect(untouched.data(), nullptr);
      EXPECT_EQ(untouched, Bytes(p.data(), p.data() + p.size()));
    }
  }
}

TEST(RemoveChromaFilter, GreysChromaAndKeepsLuma) {
  Bytes p = Random(2 * 6 * 3, 4);
  const Bytes original = p;
  RemoveChromaFilter(p.data(), 6, 3);
  // Even bytes are U or V and must all become the neutral 128. Odd bytes are luma and must keep
  // their random values.
  for (std::size_t i = 0; i < p.size(); i += 2) {
    EXPECT_EQ(p[i], 128);
    EXPECT_EQ(p[i + 1], original[i + 1]);
  }
}

TEST(RemoveChromaFilterPlanar, WritesOnlyTheChromaPlanes) {
  // Odd sizes: the chroma planes hold (w/2) x (h/2) samples, not w*h/4.
  for (auto [w, h] : {std::pair{3, 3}, {8, 6}, {7, 5}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    // Integer halving drops the odd row and column: 3 x 3 gives 1 sample, 7 x 5 gives 3 x 2 = 6.
    // The guard check below fails if the filter writes w * h / 4 samples instead.
    const std::size_t n = static_cast<std::size_t>(w / 2) * (h / 2);
    checkasm::Buffer y(w * h), u(n), v(n);
    y.Set(9);
    u.Set(1);
    v.Set(2);
    RemoveChromaFilterPlanar(y.data(), u.data(), v.data(), w, h);
    for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(u[i] == 128 && v[i] == 128);
    EXPECT_EQ(y[0], 9);
    EXPECT_TRUE(u.CheckGuards());
    EXPECT_TRUE(v.CheckGuards());
    // This call passes with no results checked; the test only needs it to return without touching
    // the V plane beyond its guards.
    RemoveChromaFilterPlanar(y.data(), nullptr, v.data(), w, h);  // needs all three planes
  }
}

TEST(RectRemoveChromaFilterPlanar, GreysTheChromaRowsOfTheSelection) {
  const int w = 16, h = 8;
  Bytes u(8 * 4, 1), v(8 * 4, 2);
  // The luma selection halves to chroma by integer division. Columns 4 to 12 become 2 to 6, and
  // rows 2 to 7 become 1 to 3 exclusive, so chroma row 3 keeps its value. The luma pointer is null
  // because only chroma is written.
  RECT r{4, 2, 12, 7};  // chroma rows 1..2, columns 2..5
  RectRemoveChromaFilterPlanar(nullptr, u.data(), v.data(), w, h, &r);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 8; ++col) {
      const bool inside = row >= 1 && row <= 2 && col >= 2 && col < 6;
      ASSERT_EQ(u[row * 8 + col], inside ? 128 : 1) << row << " " << col;
      ASSERT_EQ(v[row * 8 + col], inside ? 128 : 2) << row << " " << col;
    }
}

TEST(FiltersTrace, EntryLineThenEveryArgument) {
  // The expected text writes every line number as N and every pointer value as P. It lists one
  // STAT line per argument, in parameter order, after the function's TRACE line.
  filters_test::ExpectTrace(
      [] {
        Bytes p = FlatUyvy(4, 2, 9);
        RECT r{1, 2, 3, 4};
        RectContrastFilter(p.data(), 4, 2, -7, &r);
      },
      "  [TRACE] file: .\\filters.cpp  line: N function: RectContrastFilter\n"
      "    [STAT] file: .\\filters.cpp  line: N  image = P\n"
      "    [STAT] file: .\\filters.cpp  line: N  width = 4\n"
      "    [STAT] file: .\\filters.cpp  line: N  height = 2\n"
      "    [STAT] file: .\\filters.cpp  line: N  value = -7\n"
      "    [STAT] file: .\\filters.cpp  line: N  selection = (Left: 1 - Top: 2 - Right: 3 - Bottom: 4 \n");
  // Null planes and zero sizes still produce the full trace, so the arguments are logged before
  // anything decides the call has nothing to do.
  filters_test::ExpectTrace(
      [] { BrightnessContrastFilterPlanar(nullptr, nullptr, nullptr, 0, 0, 5, 6); },
      "  [TRACE] file: .\\filters.cpp  line: N function: BrightnessContrastFilterPlanar\n"
      "    [STAT] file: .\\filters.cpp  line: N  Yplane = P\n"
      "    [STAT] file: .\\filters.cpp  line: N  Uplane = P\n"
      "    [STAT] file: .\\filters.cpp  line: N  Vplane = P\n"
      "    [STAT] file: .\\filters.cpp  line: N  width = 0\n"
      "    [STAT] file: .\\filters.cpp  line: N  height = 0\n"
      "    [STAT] file: .\\filters.cpp  line: N  brightness = 5\n"
      "    [STAT] file: .\\filters.cpp  line: N  contrast = 6\n");
}

}  // namespace
