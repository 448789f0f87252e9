// The Lanczos resampler, the 2x enlargements, the motion, search and planar
// reductions, and the zoom functions' BMP images.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "common/byte_reader.h"
#include "resize/lanczos_table.h"
#include "vidora/resize.h"
#include "vidora/zoom.h"
#include "whole_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Deterministic bytes from a fixed seed; the callers pass a width or height as the seed, so every
// case has its own repeatable picture.
Bytes Random(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

TEST(LanczosTable, CentreEdgesAndSymmetry) {
  const std::int32_t* t = brantel::vidora::LanczosTable();
  // Index 4096 is the centre tap with weight 65536; the zeros expected at 1024, 2048 and 3072
  // entries to either side, and at both ends, make 1024 entries one unit of distance.
  EXPECT_EQ(t[4096], 65536);
  for (int k : {1024, 2048, 3072, 5120, 6144, 7168, 0, 8191}) EXPECT_EQ(t[k], 0) << k;
  // 4096 + 1536 lies 1.5 units from the centre.
  EXPECT_LT(t[4096 + 1536], 0);  // first lobe below zero
  // Symmetry is sampled at every 97th offset up to 3 units from the centre.
  for (int d = 1; d < 3072; d += 97) EXPECT_EQ(t[4096 + d], t[4096 - d]) << d;
}

TEST(ResizeYUV, EqualSizesReproduceThePicture) {
  // The cases cover a stride wider than the picture row (34 pixels are 68 of 80 bytes) and the
  // smallest 2x2 picture.
  for (auto [w, h, stride] : {std::tuple{720, 576, 1440}, std::tuple{34, 7, 80}, std::tuple{2, 2, 4}}) {
    const Bytes src = Random(static_cast<std::size_t>(stride) * h, w);
    Bytes dst(src.size(), 0);
    DLL_ResizeYUV(src.data(), w, h, stride, dst.data(), w, h, stride);
    // Only the 2 * w picture bytes of each row are compared, not the row padding.
    for (int y = 0; y < h; ++y)
      ASSERT_EQ(std::memcmp(&src[y * stride], &dst[y * stride], 2 * w), 0) << w << "x" << h << " row " << y;
  }
}

TEST(ResizeYUV, FlatPicturesStayNearFlatAndDstStrideIsKept) {
  // Weights are not renormalised: inside the picture a flat area drifts by a
  // few percent at most; near the edges the window loses its outer lobes.
  const int sw = 720, sh = 576;
  Bytes src(2 * sw * sh);
  // Every four-byte group repeats 100, 60, 150, 60, the same values the tolerances below check.
  for (std::size_t i = 0; i < src.size(); i += 4) src[i] = 100, src[i + 1] = 60, src[i + 2] = 150, src[i + 3] = 60;
  for (auto [dw, dh] : {std::pair{352, 288}, std::pair{1920, 1080}, std::pair{722, 3}}) {
    // The output stride is six bytes longer than the picture row; those bytes start as 0xEE and
    // must not be written.
    const int stride = 2 * dw + 6;
    Bytes dst(static_cast<std::size_t>(stride) * dh, 0xEE);
    DLL_ResizeYUV(src.data(), sw, sh, 2 * sw, dst.data(), dw, dh, stride);
    for (int y = 0; y < dh; ++y) {
      // Only the middle three quarters of the picture are checked, with x starting on an even
      // pixel; the row test sits in the loop condition, so rows near the top and bottom skip the
      // loop. For dh 3, dh / 8 is 0 and all three rows are checked.
      for (int x = dw / 8 & ~1; x < dw - dw / 8 && (y >= dh / 8 && y < dh - dh / 8); x += 2) {
        const std::uint8_t* p = &dst[y * stride + 2 * x];
        ASSERT_NEAR(p[0], 100, 3) << dw << " " << x << "," << y;
        ASSERT_NEAR(p[1], 60, 2);
        ASSERT_NEAR(p[2], 150, 4);
        ASSERT_NEAR(p[3], 60, 2);
      }
      // The padding check runs on every row, including the edge rows skipped above.
      for (int pad = 2 * dw; pad < stride; ++pad) ASSERT_EQ(dst[y * stride + pad], 0xEE) << dw;
    }
  }
}

TEST(ResizeUp2, PackedLumaMeansAndRowPairs) {
  const std::uint8_t src[8] = {90, 10, 170, 21, 91, 40, 171, 200};
  // 36 bytes hold two output rows; dstStride 18 is expected to round down to 16, so the second row
  // starts at byte 16.
  Bytes dst(2 * 18, 0);  // dstStride 18 rounds to 16
  ResizeUp2_YUV422(src, 4, 1, 0, dst.data(), 18);
  // Each source pair becomes two output pairs with its chroma: lumas 10 and 21 become 10, 15, 15,
  // 21, 15 being floor((10 + 21) / 2); 40 and 200 become 40, 120, 120, 200. Nothing is
  // interpolated across the pair boundary from 21 to 40.
  const std::uint8_t row[16] = {90, 10, 170, 15, 90, 15, 170, 21, 91, 40, 171, 120, 91, 120, 171, 200};
  EXPECT_EQ(std::memcmp(dst.data(), row, 16), 0);
  EXPECT_EQ(std::memcmp(dst.data() + 16, row, 16), 0);
}

TEST(ResizeUp2, PlanarSamplesAndLastSample) {
  const std::uint8_t y[4] = {10, 21, 30, 40}, u[1] = {100}, v[1] = {200};
  Bytes dy(4 * 8, 0), du(2 * 4, 0), dv(2 * 4, 0);
  ResizeUp2_YUV420Planar(y, u, v, 2, 2, 0, dy.data(), du.data(), dv.data(), 8);
  // Inserted lumas are floored means: 15 between 10 and 21, 35 between 30 and 40. Row 0 ends with
  // 25, the floor of the mean of 21 and 30, the sample that follows it in the buffer; the final
  // sample 40 is repeated.
  const std::uint8_t row0[4] = {10, 15, 21, 25}, row1[4] = {30, 35, 40, 40};
  EXPECT_EQ(std::memcmp(&dy[0], row0, 4), 0);
  // Every source row is written twice, eight bytes apart.
  EXPECT_EQ(std::memcmp(&dy[8], row0, 4), 0);
  EXPECT_EQ(std::memcmp(&dy[16], row1, 4), 0);
  EXPECT_EQ(std::memcmp(&dy[24], row1, 4), 0);
  // The single chroma sample fills two columns and two rows of its four-byte-stride plane.
  EXPECT_EQ(du[0], 100);
  EXPECT_EQ(du[1], 100);
  EXPECT_EQ(du[4], 100);
  EXPECT_EQ(dv[1], 200);
}

struct MotionCase {
  int width, height, rows;
};

TEST(MotionPicture, EverySizeOfTheList) {
  for (MotionCase c : {MotionCase{720, 576, 72}, MotionCase{720, 288, 72}, MotionCase{720, 243, 61},
                       MotionCase{720, 486, 61}, MotionCase{720, 240, 61}, MotionCase{352, 288, 72},
                       MotionCase{176, 144, 72}, MotionCase{720, 120, 61}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Each listed size maps to 72 or 61 output rows of 176 bytes.
    EXPECT_EQ(MotionPictureRows(c.width, c.height), c.rows);
    // The source is exactly the picture (AddressSanitizer sees overreads);
    // the output has room for one more row, which must stay untouched.
    const Bytes src = Random(2 * static_cast<std::size_t>(c.width) * c.height, c.height);
    // One row of 0xA5 beyond the expected output must survive the call unchanged.
    Bytes dst(176 * (c.rows + 1), 0xA5);
    DLL_ScaleYUVtoMotion(src.data(), c.width, c.height, dst.data());
    for (int i = 176 * c.rows; i < 176 * (c.rows + 1); ++i) ASSERT_EQ(dst[i], 0xA5);
    int untouched = 0;
    for (int i = 0; i < 176 * c.rows; ++i) untouched += dst[i] == 0xA5;
    // Random output equals 0xA5 now and then, so up to 2% of the bytes may keep that value; a
    // larger share means rows were skipped.
    EXPECT_LT(untouched, 176 * c.rows / 50);
  }
}

TEST(MotionPicture, AveragesOfAFlatFieldAndUnsupportedWidths) {
  Bytes src(2 * 720 * 288);
  // Every four-byte group is 30, 101, 220, 103, so a mean of lumas mixes 101 and 103.
  for (std::size_t i = 0; i < src.size(); i += 4) src[i] = 30, src[i + 1] = 101, src[i + 2] = 220, src[i + 3] = 103;
  Bytes dst(176 * 72);
  DLL_ScaleYUVtoMotion(src.data(), 720, 288, dst.data());
  // Y0 = floor((101 + 103 + 101 + 103) / 4), chroma averages unchanged.
  EXPECT_EQ(dst[0], 30);
  EXPECT_EQ(dst[1], 102);
  EXPECT_EQ(dst[2], 220);
  EXPECT_EQ(dst[3], 102);
  // 640, 88 and 64 are absent from the supported widths, so the whole output buffer must keep its
  // 0x5A fill.
  for (int width : {640, 88, 64}) {
    Bytes out(176 * 80, 0x5A);
    DLL_ScaleYUVtoMotion(src.data(), width, 240, out.data());
    EXPECT_EQ(out, Bytes(176 * 80, 0x5A)) << width;
  }
}

TEST(SearchPicture, PairsAndRowsByHeight) {
  Bytes src(2 * 720 * 3);
  for (int y = 0; y < 3; ++y) {
    const std::uint8_t g[8] = {10, 20, 30, 40, 12, 50, 34, 60};
    // Each source row repeats the eight bytes of g plus 2 * y, so rows 0, 1 and 2 differ by 2 per
    // byte.
    for (int x = 0; x < 1440; x += 8)
      for (int i = 0; i < 8; ++i) src[y * 1440 + x + i] = static_cast<std::uint8_t>(g[i] + 2 * y);
  }
  Bytes dst(720 * 3, 0);
  DLL_ScaleYUVtoNeuralSearch(src.data(), 720, 3, dst.data());  // rows (0,1) and (2,2)
  // Rows 0 and 1 average to 11, 21, 31, 41, 13, 51, 35, 61; the four outputs are then the floored
  // means of bytes 0 and 4 (12), 1 and 3 (31), 2 and 6 (33) and 3 and 5 (46).
  const std::uint8_t first[4] = {12, 31, 33, 46};               // avg of rows 0 and 1, then pairs
  EXPECT_EQ(std::memcmp(dst.data(), first, 4), 0);
  // Row 2 alone, 14, 24, 34, 44, 16, 54, 38, 64, reduced the same way, gives 15, 34, 36 and 49.
  const std::uint8_t last[4] = {15, 34, 36, 49};
  EXPECT_EQ(std::memcmp(dst.data() + 720, last, 4), 0);
  // Three source rows give two output rows of 720 bytes, so byte 1440 keeps its zero.
  EXPECT_EQ(dst[1440], 0);  // two rows only
}

TEST(FieldMotionImage, BoxMeans) {
  Bytes src(2 * 720 * 288);
  for (int y = 0; y < 288; ++y)
    for (int x = 0; x < 720; ++x) {
      // Luma is 100 on every fourth pixel and 0 elsewhere; U is 9 on odd rows and 0 on even rows,
      // and V is always 50.
      src[2 * (y * 720 + x) + 1] = static_cast<std::uint8_t>(x % 4 == 0 ? 100 : 0);
      if (x % 2 == 0) src[2 * (y * 720 + x)] = static_cast<std::uint8_t>(y % 2 ? 9 : 0), src[2 * (y * 720 + x) + 2] = 50;
    }
  // One extra 0xA5 byte after each plane catches any write past its end.
  Bytes Y(176 * 144 + 1, 0xA5), U(88 * 72 + 1, 0xA5), V(88 * 72 + 1, 0xA5);
  Field422toMotionImage(src.data(), 720, 288, Y.data(), U.data(), V.data());
  // 100 * 2 / 8 is 25, the mean of eight luma samples of which two are 100; the last luma sample
  // must match.
  EXPECT_EQ(Y[0], 100 * 2 / 8);
  EXPECT_EQ(Y[176 * 144 - 1], 25);
  EXPECT_EQ(Y[176 * 144], 0xA5);
  // (9 * 4 * 2) / 16 is 72 / 16, which is 4 in integer division.
  EXPECT_EQ(U[0], (9 * 4 * 2) / 16);
  EXPECT_EQ(V[88 * 72 - 1], 50);
  EXPECT_EQ(U[88 * 72], 0xA5);
}

TEST(Zoom, OutputWidthRoundedAndHeaderPatched) {
  const int w = 720, h = 576;
  const Bytes src = Random(2 * w * h, 5);
  // Asking for 130 columns is expected to give 128, written back through outWidth.
  int outWidth = 130, outHeight = 97;
  // The buffer holds a 54-byte header, three bytes per pixel for 128 x 97 and 16 spare 0xCC bytes
  // that must stay untouched.
  Bytes bmp(54 + 3 * 128 * 97 + 16, 0xCC);
  DLL_Zoom(src.data(), w, h, nullptr, bmp.data(), outWidth, outHeight);
  EXPECT_EQ(outWidth, 128);
  EXPECT_EQ(bmp[0], 'B');
  // Offsets 2, 18, 22 and 34 are the BMP file size, width, height and image size fields, all
  // little-endian.
  EXPECT_EQ(brantel::LoadLe32(&bmp[2]), 54u + 3 * 128 * 97);
  EXPECT_EQ(brantel::LoadLe32(&bmp[18]), 128u);
  EXPECT_EQ(brantel::LoadLe32(&bmp[22]), 97u);
  EXPECT_EQ(brantel::LoadLe32(&bmp[34]), 3u * 128 * 97);
  EXPECT_EQ(brantel::LoadLe32(&bmp[38]), 1299u);
  for (std::size_t i = 54 + 3 * 128 * 97; i < bmp.size(); ++i) ASSERT_EQ(bmp[i], 0xCC);
}

TEST(Zoom, RectangleRoundedAndWrittenBack) {
  const Bytes src = Random(2 * 64 * 48, 6);
  // A 20-pixel-wide window starting at x 3.
  RECT rect{3, 5, 23, 25};
  int outWidth = 64, outHeight = 40;
  Bytes bmp(54 + 3 * 64 * 40);
  DLL_Zoom(src.data(), 64, 48, &rect, bmp.data(), outWidth, outHeight);
  // The window is written back starting one pixel further left, at an even x, with its width of 20
  // kept.
  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(rect.right, 22);
  // The image width follows outWidth (64), not the 20-pixel window.
  EXPECT_EQ(brantel::LoadLe32(&bmp[18]), 64u);

  // Vertical doubling keeps the window's width.
  RECT r2{0, 0, 40, 10};
  // A 40 x 10 window doubled vertically gives a 40 x 20 image.
  Bytes bmp2(54 + 3 * 40 * 20);
  DLL_ZoomVert2X(src.data(), 64, 48, &r2, bmp2.data());
  EXPECT_EQ(brantel::LoadLe32(&bmp2[18]), 40u);
  EXPECT_EQ(brantel::LoadLe32(&bmp2[22]), 20u);

  // A rectangle outside the picture, or narrower than the 4 pixels the
  // width is rounded to, gives an empty image.
  for (RECT r : {RECT{100, 100, 140, 140}, RECT{10, 4, 13, 30}}) {
    // Only the header is supplied; an empty result writes width 0 and a file size of just the 54
    // header bytes.
    Bytes empty(54);
    DLL_ZoomVert2X(src.data(), 64, 48, &r, empty.data());
    EXPECT_EQ(brantel::LoadLe32(&empty[18]), 0u);
    EXPECT_EQ(brantel::LoadLe32(&empty[2]), 54u);
  }
}

TEST(Zoom, PlanarMatchesPackedOfTheSamePicture) {
  const int w = 32, h = 16;
  // The planar chroma planes are quarter size and flat, so the packed copy can repeat the same U
  // and V in every pair.
  Bytes Y = Random(w * h, 7), U(w * h / 4, 90), V(w * h / 4, 160);
  Bytes packed(2 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; x += 2) {
      std::uint8_t* p = &packed[2 * (y * w + x)];
      // Each packed pair is U, first luma, V, second luma of the same two planar pixels.
      p[0] = 90, p[1] = Y[y * w + x], p[2] = 160, p[3] = Y[y * w + x + 1];
    }
  int ow1 = 16, oh1 = 8, ow2 = 16, oh2 = 8;
  Bytes a(54 + 3 * 16 * 8), b(a.size());
  DLL_Zoom(packed.data(), w, h, nullptr, a.data(), ow1, oh1);
  DLL_ZoomPlanar(Y.data(), U.data(), V.data(), w, h, nullptr, b.data(), ow2, oh2);
  // Header and pixels of the two outputs must match byte for byte.
  EXPECT_EQ(a, b);
}

TEST(Zoom, WaveletFormDecodesThroughQuillet) {
  Bytes image;
  // The stored wavelet image is read whole, up to 64 KiB, from the source tree.
  ASSERT_EQ(brantel::tool::ReadWholeFile(BRANTEL_SOURCE_DIR "/fuzz/seeds/delta_convert_wl2wl/camera_low.wl", 1 << 16,
                                         &image),
            brantel::tool::FileRead::kDone);
  Bytes bmp(54 + 3 * 720 * 576, 0);
  // This form takes the stream and its size; without a rectangle the full 720 x 576 image is
  // drawn.
  DLL_ZoomVert2X(image.data(), static_cast<std::uint32_t>(image.size()), bmp.data(), nullptr, false);
  EXPECT_EQ(brantel::LoadLe32(&bmp[18]), 720u);
  EXPECT_EQ(brantel::LoadLe32(&bmp[22]), 576u);
  RECT rect{101, 10, 205, 60};
  // The window x 101 to 205 becomes 100 to 204 and 104 pixels wide; its 50 rows are doubled to
  // 100.
  DLL_ZoomVert2X(image.data(), static_cast<std::uint32_t>(image.size()), bmp.data(), &rect, false);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(brantel::LoadLe32(&bmp[18]), 104u);
  EXPECT_EQ(brantel::LoadLe32(&bmp[22]), 100u);
  int lit = 0;
  for (std::size_t i = 54; i < 54 + 3 * 104 * 100; ++i) lit += bmp[i] > 16;
  // More than a quarter of the bytes above 16 shows that picture data was actually decoded rather
  // than left zeroed.
  EXPECT_GT(lit, 3 * 104 * 100 / 4);
}

TEST(Zoom, WaveletFormWithoutAnImageIsEmpty) {
  Bytes bmp(54, 0);
  std::uint8_t garbage[16] = {1, 2, 3};
  // Sixteen bytes holding no image leave an empty header with width 0.
  DLL_ZoomVert2X(garbage, sizeof garbage, bmp.data(), nullptr, false);
  EXPECT_EQ(brantel::LoadLe32(&bmp[18]), 0u);
  // A null stream with size 0 also gives an empty image, here with the final flag set.
  DLL_ZoomVert2X(nullptr, 0, bmp.data(), nullptr, true);
  EXPECT_EQ(brantel::LoadLe32(&bmp[22]), 0u);
}

}  // namespace
