// Conversions and JPEG calls from several threads at once: the library lock
// serialises the conversions over the one static work area, the codec lock
// the JPEG calls, so every thread gets the picture a lone call gives.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "moving_pictures.h"
#include "quillet/jpeg_codec.h"
#include "quillet/wavelet_utils.h"

namespace {

TEST(LibraryLocks, ConcurrentConversionsGiveTheSamePictures) {
  const auto image = brantel::quillet::testing::MakeMovingFrame(1).wavelet;
  std::vector<uint8_t> expected(720 * 288 * 2);
  unsigned short w = 720, h = 288;
  auto src = image;
  ASSERT_NE(ConvertWL2YUV(src.data(), src.size(), 720, 288, expected.data(), w, h, false), nullptr);

  std::vector<uint8_t> strip(2400 * 8 * 2);
  for (size_t i = 0; i < strip.size(); ++i) strip[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> jpegExpected(JPEGCodec::kMaxStreamBytes);
  int jpegSize = 0;
  ASSERT_TRUE(JPEGCodec().Compress(strip.data(), 2400, 8, jpegExpected.data(), jpegSize, 1));

  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      auto mine = image;
      std::vector<uint8_t> out(720 * 288 * 2), jpeg(JPEGCodec::kMaxStreamBytes);
      JPEGCodec codec;
      for (int i = 0; i < 8; ++i) {
        unsigned short ow = 720, oh = 288;
        if (ConvertWL2YUV(mine.data(), mine.size(), 720, 288, out.data(), ow, oh, false) == nullptr || out != expected)
          ++failures[t];
        int size = 0;
        if (!codec.Compress(strip.data(), 2400, 8, jpeg.data(), size, 1) || size != jpegSize ||
            !std::equal(jpeg.begin(), jpeg.begin() + size, jpegExpected.begin()))
          ++failures[t];
      }
    });
  for (auto& t : threads) t.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
