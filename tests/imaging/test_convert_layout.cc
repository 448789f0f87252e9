// Copies and 4:2:0 <-> UYVY conversions: byte layouts, the stride units of
// each entry point, and sizes outside the grouped loops (odd widths and
// heights) with guard bytes around every destination.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "checkasm.h"
#include "convert/blt_plane.h"
#include "test_convert_paths.h"
#include "vidora/convert.h"

namespace brantel::vidora {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BltPlane, EqualStridesCopyOneBlockShortDestinationStrideCutsRows) {
  checkasm::Rng rng;
  checkasm::Buffer src(6 * 4);
  rng.Fill(src.span());
  // Equal strides and row length: the whole block.
  checkasm::Buffer same(6 * 4);
  BltPlane(same.data(), src.data(), 6, 6, 4, 6);
  EXPECT_TRUE(checkasm::SameBytes(src, same));
  // Destination stride 4 < row length 6: 4 bytes per row.
  checkasm::Buffer narrow(4 * 4);
  BltPlane(narrow.data(), src.data(), 6, 6, 4, 4);
  EXPECT_TRUE(narrow.CheckGuards());
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(narrow[4 * r + i], src[6 * r + i]);
  // Wider destination: the padding stays.
  checkasm::Buffer wide(9 * 4);
  wide.Set(0xEE);
  BltPlane(wide.data(), src.data(), 6, 5, 4, 9);
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 9; ++i) EXPECT_EQ(wide[9 * r + i], i < 5 ? src[6 * r + i] : 0xEE);
}

TEST(Blt, EachLayoutCopiesItsRowBytes) {
  checkasm::Rng rng;
  const unsigned w = 6, h = 4, srcStride = 32, dstStride = 40;
  checkasm::Buffer src(srcStride * h);
  rng.Fill(src.span());
  struct Case {
    const char* name;
    unsigned rowBytes;
    std::function<void(std::uint8_t*)> run;
  };
  const Case cases[] = {
      {"BltYUV422", 2 * w, [&](std::uint8_t* d) { BltYUV422(src.data(), srcStride, w, h, d, dstStride); }},
      {"BltRGB24", 3 * w, [&](std::uint8_t* d) { BltRGB24(src.data(), srcStride, w, h, d, dstStride); }},
      {"BltRGB32", 4 * w, [&](std::uint8_t* d) { BltRGB32(src.data(), srcStride, w, h, d, dstStride); }},
  };
  for (const Case& c : cases) {
    checkasm::Buffer dst(dstStride * h);
    dst.Set(0xEE);
    c.run(dst.data());
    for (unsigned r = 0; r < h; ++r)
      for (unsigned i = 0; i < dstStride; ++i)
        ASSERT_EQ(dst[dstStride * r + i], i < c.rowBytes ? src[srcStride * r + i] : 0xEE) << c.name;
  }
}

TEST(Blt, PlanarChromaUsesHalfStridesNV12FullStride) {
  const unsigned w = 8, h = 4, srcStride = 12, dstStride = 10;
  Bytes sY(srcStride * h), sU(srcStride / 2 * h / 2), sV(sU.size()), sUV(srcStride * h / 2);
  for (std::size_t i = 0; i < sY.size(); ++i) sY[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 0; i < sU.size(); ++i) sU[i] = static_cast<std::uint8_t>(100 + i), sV[i] = static_cast<std::uint8_t>(200 + i);
  for (std::size_t i = 0; i < sUV.size(); ++i) sUV[i] = static_cast<std::uint8_t>(50 + i);
  Bytes dY(dstStride * h, 0xEE), dU(dstStride / 2 * h / 2, 0xEE), dV(dU.size(), 0xEE), dUV(dstStride * h / 2, 0xEE);
  BltYUV420Planar(sY.data(), sU.data(), sV.data(), srcStride, w, h, dY.data(), dU.data(), dV.data(), dstStride);
  for (unsigned r = 0; r < h / 2; ++r)
    for (unsigned i = 0; i < w / 2; ++i) {
      EXPECT_EQ(dU[5 * r + i], sU[6 * r + i]);
      EXPECT_EQ(dV[5 * r + i], sV[6 * r + i]);
    }
  EXPECT_EQ(dY[dstStride * 3 + 7], sY[srcStride * 3 + 7]);
  BltNV12(sY.data(), sUV.data(), srcStride, w, h, dY.data(), dUV.data(), dstStride);
  for (unsigned r = 0; r < h / 2; ++r)
    for (unsigned i = 0; i < dstStride; ++i) EXPECT_EQ(dUV[dstStride * r + i], i < w ? sUV[srcStride * r + i] : 0xEE);
}

using PackedPlanarPaths = ProcessorPathTest;

// Planar 4:2:0 of size w x h with Y = 10 * row + column, U = 100 + the same
// for the chroma grid, V = 200 + ...; strides as given.
struct Planar {
  Bytes y, u, v;
  Planar(int w, int h, int stride) : y(stride * h, 0xEE), u(stride / 2 * (h / 2), 0xEE), v(u.size(), 0xEE) {
    for (int r = 0; r < h; ++r)
      for (int i = 0; i < w; ++i) y[r * stride + i] = static_cast<std::uint8_t>(10 * r + i);
    for (int r = 0; r < h / 2; ++r)
      for (int i = 0; i < w / 2; ++i) {
        u[r * (stride / 2) + i] = static_cast<std::uint8_t>(100 + 10 * r + i);
        v[r * (stride / 2) + i] = static_cast<std::uint8_t>(200 + 10 * r + i);
      }
  }
};

// Both rows of a pair take chroma row k; an odd last row takes the chroma row
// above; the odd last column and everything past the row stay untouched.
PATH_TEST(PackedPlanarPaths, PlanarToUyvyLayout) {
  for (int w : {2, 5, 8, 16, 37, 64}) {
    for (int h : {1, 2, 3, 6}) {
      SCOPED_TRACE("size " + std::to_string(w) + "x" + std::to_string(h));
      const int srcStride = w + 6, dstStride = 2 * w + 8;
      const Planar p(w, h, srcStride);
      checkasm::Buffer out(dstStride * h, 1);
      out.Set(0xEE);
      ConvertYUV420PToYUV422(p.y.data(), p.u.data(), p.v.data(), srcStride, w, h, out.data(), dstStride);
      ASSERT_TRUE(out.CheckGuards());
      for (int r = 0; r < h; ++r) {
        const int cr = r / 2 < h / 2 ? r / 2 : h / 2 - 1;
        for (int i = 0; i < dstStride; ++i) {
          int want = 0xEE;
          if (cr >= 0 && i < 4 * (w / 2)) {
            const int pair = i / 4, k = i % 4;
            want = k == 0 ? p.u[cr * (srcStride / 2) + pair]
                 : k == 2 ? p.v[cr * (srcStride / 2) + pair]
                          : p.y[r * srcStride + 2 * pair + (k == 3)];
          }
          ASSERT_EQ(out[r * dstStride + i], want) << "row " << r << " byte " << i;
        }
      }
    }
  }
}

// Luma of every row, chroma of the even rows; only h / 2 chroma rows and
// w / 2 columns are written.
PATH_TEST(PackedPlanarPaths, UyvyToPlanarLayout) {
  checkasm::Rng rng;
  for (int w : {2, 5, 8, 16, 37, 64}) {
    for (int h : {1, 2, 3, 6}) {
      SCOPED_TRACE("size " + std::to_string(w) + "x" + std::to_string(h));
      const int srcStride = 2 * w + 4, dstStride = w + 6, cs = dstStride / 2;
      checkasm::Buffer src(srcStride * h);
      rng.Fill(src.span());
      checkasm::Buffer y(dstStride * h, 1), u(cs * (h / 2), 2), v(cs * (h / 2), 3);
      y.Set(0xEE), u.Set(0xEE), v.Set(0xEE);
      ConvertYUV422ToYUV420P(src.data(), srcStride, w, h, y.data(), u.data(), v.data(), dstStride);
      ASSERT_TRUE(y.CheckGuards());
      ASSERT_TRUE(u.CheckGuards());
      ASSERT_TRUE(v.CheckGuards());
      for (int r = 0; r < h; ++r)
        for (int i = 0; i < dstStride; ++i)
          ASSERT_EQ(y[r * dstStride + i], i < w ? src[r * srcStride + 2 * i + 1] : 0xEE) << r << "," << i;
      for (int r = 0; r < h / 2; ++r)
        for (int i = 0; i < cs; ++i) {
          ASSERT_EQ(u[r * cs + i], i < w / 2 ? src[2 * r * srcStride + 4 * i] : 0xEE);
          ASSERT_EQ(v[r * cs + i], i < w / 2 ? src[2 * r * srcStride + 4 * i + 2] : 0xEE);
        }
    }
  }
}

// The fixed-stride entry points: each passes the strides its contract names.
PATH_TEST(PackedPlanarPaths, EntryPointStrides) {
  const int w = 16, h = 4;
  const Planar tight(w, h, w), wide(w, h, w + 8);
  Bytes want(2 * w * h), got(2 * w * h, 0);
  ConvertYUV420PToYUV422(tight.y.data(), tight.u.data(), tight.v.data(), w, w, h, want.data(), 2 * w);
  DLL_ConvertYUV420toYUV422(tight.y.data(), tight.u.data(), tight.v.data(), got.data(), w, h);
  EXPECT_EQ(got, want);
  std::fill(got.begin(), got.end(), 0);
  DLL_ConvertYUV420toYUV422(wide.y.data(), wide.u.data(), wide.v.data(), got.data(), w, h, w + 8);
  EXPECT_EQ(got, want);
  Bytes region(3 * w * h, 0xEE);
  ConvertYUV420PlanarToYUV422Region(tight.y.data(), tight.u.data(), tight.v.data(), region.data(), w, h, 3 * w);
  for (int r = 0; r < h; ++r) EXPECT_TRUE(std::equal(want.begin() + 2 * w * r, want.begin() + 2 * w * (r + 1), region.begin() + 3 * w * r));

  // Back to planar: DLL_Interleaved422toPlanes420 (tight) and the region
  // form (given destination stride) agree with the general form.
  Bytes y1(w * h), u1(w / 2 * h / 2), v1(u1.size());
  DLL_Interleaved422toPlanes420(want.data(), w, h, y1.data(), u1.data(), v1.data());
  EXPECT_EQ(y1, tight.y);
  EXPECT_EQ(u1, tight.u);
  EXPECT_EQ(v1, tight.v);
  Planar back(0, h, w + 8);
  ConvertYUV422ToYUV420PlanarRegion(want.data(), w, h, back.y.data(), back.u.data(), back.v.data(), w + 8);
  EXPECT_EQ(back.y, wide.y);
  EXPECT_EQ(back.u, wide.u);
  EXPECT_EQ(back.v, wide.v);
}

INSTANTIATE_PATHS(PackedPlanarPaths);

}  // namespace
}  // namespace brantel::vidora
