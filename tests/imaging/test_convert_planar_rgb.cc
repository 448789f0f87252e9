// The internal picture loops for planar 4:2:0 to RGB32 and RGB24 with source
// strides, and RGB24 to RGB32, against the exported YUVPlanar420ToRGB: same
// bytes with tight strides, same rows with padded ones, nothing written
// between or after the rows. Run once per processor path, so the loops use
// the kernels that path chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "checkasm.h"
#include "convert/convert_pictures.h"
#include "test_convert_paths.h"
#include "vidora/convert.h"

namespace brantel::vidora {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

// `rows` rows of random bytes, `stride` bytes apart, from an unaligned start.
checkasm::Buffer RandomPlane(checkasm::Rng& rng, unsigned rows, std::size_t stride) {
  checkasm::Buffer plane(stride * rows, static_cast<std::size_t>(rng.Int(0, 3)));
  rng.Fill(plane.span());
  return plane;
}

// The rows of a tight plane at a wider stride; the padding after each row is
// random, so a loop that reads it shows.
checkasm::Buffer Restride(checkasm::Rng& rng, const checkasm::Buffer& tight, unsigned width, unsigned rows,
                          std::size_t stride) {
  checkasm::Buffer wide = RandomPlane(rng, rows, stride);
  for (unsigned r = 0; r < rows; ++r) std::copy_n(tight.data() + r * width, width, wide.data() + r * stride);
  return wide;
}

checkasm::Buffer Untouched(std::size_t size) {
  checkasm::Buffer b(size);
  b.Set(kUntouched);
  return b;
}

using PlanarRgbPaths = ProcessorPathTest;

PATH_TEST(PlanarRgbPaths, StridedLoopsMatchYUVPlanar420ToRGB) {
  struct Size {
    unsigned width, height;
  };
  const Size sizes[] = {{720, 576}, {352, 288}, {2, 2}, {33, 17}, {1, 1}};
  checkasm::Rng rng;
  const ConvertKernels& k = Convert();
  for (const Size& s : sizes) {
    const unsigned w = s.width, h = s.height, cw = w / 2, ch = h / 2;
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const checkasm::Buffer y = RandomPlane(rng, h, w), u = RandomPlane(rng, ch, cw), v = RandomPlane(rng, ch, cw);
    checkasm::Buffer want = Untouched(4 * std::size_t{w} * h);
    YUVPlanar420ToRGB(y.data(), u.data(), v.data(), w, h, reinterpret_cast<std::uint16_t*>(want.data()), 2 * w);

    checkasm::Buffer tight = Untouched(want.size());
    I420ToRgb32StridedPicture(k, y.data(), w, u.data(), v.data(), cw, tight.data(), 4 * w, w, h);
    ASSERT_TRUE(checkasm::SameBytes(want, tight)) << "strides width and width / 2";
    ASSERT_TRUE(tight.CheckGuards());

    // Padded rows: the picture rows come out the same and the padding after
    // each destination row stays untouched.
    const std::size_t yStride = w + 13, uvStride = cw + 7, pitch32 = 4 * w + 12, pitch24 = 3 * w + 5;
    const checkasm::Buffer yWide = Restride(rng, y, w, h, yStride), uWide = Restride(rng, u, cw, ch, uvStride),
                           vWide = Restride(rng, v, cw, ch, uvStride);
    checkasm::Buffer rgb32 = Untouched(pitch32 * h), rgb24 = Untouched(pitch24 * h);
    I420ToRgb32StridedPicture(k, yWide.data(), yStride, uWide.data(), vWide.data(), uvStride, rgb32.data(), pitch32,
                              w, h);
    I420ToRgb24Picture(k, yWide.data(), yStride, uWide.data(), vWide.data(), uvStride, rgb24.data(), pitch24, w, h);
    // RGB24 back to RGB32 gives the RGB32 pixels again (fourth byte 0); only
    // the converted rows go back, an odd last row stays untouched in both.
    const unsigned converted = h / 2 * 2;
    checkasm::Buffer back = Untouched(pitch32 * h);
    Rgb24ToRgb32Picture(k, rgb24.data(), pitch24, back.data(), pitch32, w, converted);
    for (unsigned r = 0; r < h; ++r) {
      for (std::size_t i = 0; i < pitch32; ++i) {
        const std::uint8_t expected = i < 4 * w ? want[r * 4 * w + i] : kUntouched;
        ASSERT_EQ(rgb32[r * pitch32 + i], expected) << "RGB32 row " << r << " byte " << i;
        ASSERT_EQ(back[r * pitch32 + i], expected) << "RGB24 to RGB32 row " << r << " byte " << i;
      }
      for (std::size_t i = 0; i < pitch24; ++i) {
        const std::uint8_t expected = i < 3 * w ? want[r * 4 * w + 4 * (i / 3) + i % 3] : kUntouched;
        ASSERT_EQ(rgb24[r * pitch24 + i], expected) << "RGB24 row " << r << " byte " << i;
      }
    }
    ASSERT_TRUE(rgb32.CheckGuards());
    ASSERT_TRUE(rgb24.CheckGuards());
    ASSERT_TRUE(back.CheckGuards());
  }
}

INSTANTIATE_PATHS(PlanarRgbPaths);

}  // namespace
}  // namespace brantel::vidora
