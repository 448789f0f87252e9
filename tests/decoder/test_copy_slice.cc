// Assembling decoded slices into a planar picture.
#include <gtest/gtest.h>

#include <vector>

#include "panvex/copy_slice.h"

namespace brantel {
namespace {

unsigned long Position(unsigned column, unsigned row) { return column | row << 8; }

// Planes of one decoded slice, each byte telling its plane and place.
struct DecodedSlice {
  std::vector<unsigned char> y, u, v;
  VideoSlice slice;

  DecodedSlice(unsigned long position, unsigned width, unsigned height, unsigned stride, unsigned char tag) {
    y.assign(stride * height, 0);
    u.assign(stride / 2 * height / 2, 0);
    v.assign(stride / 2 * height / 2, 0);
    for (unsigned i = 0; i < height; ++i)
      for (unsigned x = 0; x < width; ++x) y[i * stride + x] = tag;
    for (unsigned j = 0; j < height / 2; ++j)
      for (unsigned x = 0; x < width / 2; ++x) {
        u[j * stride / 2 + x] = tag + 1;
        v[j * stride / 2 + x] = tag + 2;
      }
    slice.position = position | 0xABCD0000ul;  // upper bits are not read
    slice.y = y.data();
    slice.u = u.data();
    slice.v = v.data();
    slice.yStride = stride;
    slice.uStride = slice.vStride = stride / 2;
    slice.width = width;
    slice.height = height;
  }
};

TEST(CopySlice, OffsetsOfTheTileAtColumnOneRowOne) {
  const CopySlice copy(nullptr, nullptr, nullptr, 704, 352, 288);
  VideoSlice slice;
  slice.position = Position(1, 1);
  EXPECT_EQ(copy.LumaOffset(slice), 288ul * 704 + 352);
  EXPECT_EQ(copy.ChromaOffset(slice), 144ul * 352 + 176);
}

TEST(CopySlice, CopiesEachLineToItsTile) {
  const unsigned L = 704, w = 352, h = 288;
  std::vector<unsigned char> y(L * h * 2), u(L * h / 2), v(L * h / 2);
  CopySlice copy(y.data(), u.data(), v.data(), L, w, h);
  // A stride wider than the slice: the bytes beyond the width stay behind.
  DecodedSlice decoded(Position(1, 1), w, h, w + 32, 10);
  copy(decoded.slice);

  const unsigned long luma = 288ul * 704 + 352, chroma = 144ul * 352 + 176;
  EXPECT_EQ(y[luma - 1], 0);
  EXPECT_EQ(y[luma], 10);
  EXPECT_EQ(y[luma + w - 1], 10);
  EXPECT_EQ(y[luma + L], 10);                       // line 1
  EXPECT_EQ(y[luma + (h - 1) * L + w - 1], 10);     // last byte
  EXPECT_EQ(y[luma - L], 0);                        // the tile above is untouched
  EXPECT_EQ(u[chroma], 11);
  EXPECT_EQ(u[chroma + L / 2], 11);                 // chroma line 1
  EXPECT_EQ(u[chroma + (h / 2 - 1) * L / 2 + w / 2 - 1], 11);
  EXPECT_EQ(u[chroma - 1], 0);
  EXPECT_EQ(v[chroma + 5], 12);
  EXPECT_EQ(u.back(), 11);  // the bottom-right tile ends at the plane's end
}

TEST(CopySlice, FitsPictureRejectsTilesOutsideTheGrid) {
  const unsigned L = 352, w = 176, h = 144;
  const unsigned long ySize = L * h * 2, uvSize = ySize / 4;
  VideoSlice slice;
  slice.width = w;
  slice.height = h;
  struct Case {
    unsigned column, row;
    bool fits;
  } cases[] = {{0, 0, true}, {1, 1, true}, {2, 0, false}, {0, 2, false}, {255, 255, false}};
  for (const Case& c : cases) {
    slice.position = Position(c.column, c.row);
    EXPECT_EQ(SliceFitsPicture(slice, L, w, h, ySize, uvSize), c.fits) << c.column << "," << c.row;
  }
  slice.position = Position(1, 1);
  slice.height = h + 2;  // taller than its tile at the bottom
  EXPECT_FALSE(SliceFitsPicture(slice, L, w, h, ySize, uvSize));
}

}  // namespace
}  // namespace brantel
