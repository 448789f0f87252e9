// JPEGCodec: the three layouts, the 100000-byte limit, damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "quillet/delta_codec.h"
#include "quillet/jpeg_codec.h"

namespace {

double MaxError(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, size_t start, size_t step) {
  double worst = 0;
  for (size_t i = start; i < a.size(); i += step) worst = std::max(worst, std::fabs(double(a[i]) - b[i]));
  return worst;
}

// A smooth picture whose four bytes of each pixel pair hold different
// levels, so a byte put back in the wrong place shows.
std::vector<unsigned char> SmoothPacked(int w, int h) {
  std::vector<unsigned char> p(static_cast<size_t>(w) * h * 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) {
      unsigned char* q = &p[(static_cast<size_t>(y) * w / 2 + x) * 4];
      q[0] = static_cast<unsigned char>(40 + x % 16);   // even bytes: the codec's luma
      q[1] = static_cast<unsigned char>(120 + y % 8);
      q[2] = static_cast<unsigned char>(41 + x % 16);
      q[3] = static_cast<unsigned char>(200 - y % 8);
    }
  return p;
}

TEST(JPEGCodec, QualityStartsAt75) { EXPECT_EQ(JPEGCodec().m_quality, 75); }

TEST(JPEGCodec, Type1GivesEveryByteBackInItsPlace) {
  for (int w : {8, 16, 24, 720, 6392}) {
    const auto picture = SmoothPacked(w, 8);
    std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes);
    JPEGCodec codec;
    int size = 0;
    ASSERT_TRUE(codec.Compress(const_cast<unsigned char*>(picture.data()), w, 8, jpeg.data(), size, 1)) << w;
    std::vector<unsigned char> back(picture.size() + 64, 0x5A);
    int bw = 0, bh = 0;
    ASSERT_TRUE(codec.Decompress(jpeg.data(), size, back.data(), bw, bh, 1, picture.size()));
    EXPECT_EQ(bw, w);
    EXPECT_EQ(bh, 8);
    EXPECT_EQ(back[picture.size()], 0x5A);  // nothing past the picture
    back.resize(picture.size());
    for (size_t k = 0; k < 4; ++k) EXPECT_LE(MaxError(picture, back, k, 4), 6) << "width " << w << " byte " << k;
  }
}

TEST(JPEGCodec, Type2RoundTripsBgr) {
  const int w = 64, h = 48;
  std::vector<unsigned char> bgr(w * h * 3);
  for (int i = 0; i < w * h; ++i) {
    bgr[i * 3] = 200;
    bgr[i * 3 + 1] = 100;
    bgr[i * 3 + 2] = 30;
  }
  std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes), back(bgr.size());
  JPEGCodec codec;
  int size = 0, bw = 0, bh = 0;
  ASSERT_TRUE(codec.Compress(bgr.data(), w, h, jpeg.data(), size, 2));
  ASSERT_TRUE(codec.Decompress(jpeg.data(), size, back.data(), bw, bh, 2));
  EXPECT_EQ(bw, w);
  EXPECT_EQ(bh, h);
  for (size_t k = 0; k < 3; ++k) EXPECT_LE(MaxError(bgr, back, k, 3), 4);
}

TEST(JPEGCodec, Type0IsFourComponentsOfHalfTheHeight) {
  std::vector<unsigned char> zero(32 * 32 * 2, 0), jpeg(JPEGCodec::kMaxStreamBytes), back(zero.size(), 7);
  JPEGCodec codec;
  int size = 0, w = 0, h = 0;
  ASSERT_TRUE(codec.Compress(zero.data(), 32, 32, jpeg.data(), size, 0));
  ASSERT_TRUE(codec.Decompress(jpeg.data(), size, back.data(), w, h, 0));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(back, zero);
}

// The type-1 header (every marker segment before the scan) is longer than
// the 562 bytes the Delta stream leaves out, so those bytes never hold
// picture data.
TEST(JPEGCodec, Type1HeaderIsLongerThanTheStrippedBytes) {
  std::vector<unsigned char> zero(8 * 8 * 2, 0), jpeg(JPEGCodec::kMaxStreamBytes);
  JPEGCodec codec;
  int size = 0;
  ASSERT_TRUE(codec.Compress(zero.data(), 8, 8, jpeg.data(), size, 1));
  size_t p = 2;
  while (jpeg[p + 1] != 0xDA) p += 2 + (jpeg[p + 2] << 8 | jpeg[p + 3]);
  EXPECT_GT(p, 562u);
}

TEST(JPEGCodec, StreamsAboveTheLimitFailWithoutOverrun) {
  const int w = 1024, h = 512;
  std::mt19937 rng(5);
  std::vector<unsigned char> noise(static_cast<size_t>(w) * h * 3);
  for (auto& b : noise) b = static_cast<unsigned char>(rng());
  std::vector<unsigned char> out(JPEGCodec::kMaxStreamBytes + 4096, 0xC3);
  JPEGCodec codec;
  codec.m_quality = 100;
  int size = -1;
  EXPECT_FALSE(codec.Compress(noise.data(), w, h, out.data(), size, 2));
  EXPECT_EQ(size, -1);
  for (size_t i = JPEGCodec::kMaxStreamBytes; i < out.size(); ++i) ASSERT_EQ(out[i], 0xC3) << i;
}

TEST(JPEGCodec, RefusesWhatIsNotAJpegStreamOrDoesNotFit) {
  JPEGCodec codec;
  std::vector<unsigned char> junk(500, 0x42), picture(1024);
  int w = 0, h = 0;
  EXPECT_FALSE(codec.Decompress(junk.data(), static_cast<int>(junk.size()), picture.data(), w, h, 1));
  EXPECT_FALSE(codec.Decompress(junk.data(), 0, picture.data(), w, h, 1));

  const auto strip = SmoothPacked(64, 8);
  std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes);
  int size = 0;
  ASSERT_TRUE(codec.Compress(const_cast<unsigned char*>(strip.data()), 64, 8, jpeg.data(), size, 1));
  EXPECT_FALSE(codec.Decompress(jpeg.data(), size, picture.data(), w, h, 1, strip.size() - 1));
  EXPECT_FALSE(codec.Decompress(jpeg.data(), size, picture.data(), w, h, 2, picture.size()));  // 64 x 8 x 3 > 1024
  // A cut stream decodes what it has or fails; it never reads past its size.
  EXPECT_NO_FATAL_FAILURE(codec.Decompress(jpeg.data(), size / 2, picture.data(), w, h, 1, picture.size()));
  EXPECT_FALSE(codec.Compress(picture.data(), 7, 8, jpeg.data(), size, 1));  // odd width
}

// The strip header the decoder rebuilds equals the first 562 bytes of the
// encoder's stream at every strip width of every resolution.
TEST(StripHeader, MatchesTheEncodersStreamAtEveryWidth) {
  JPEGCodec codec;
  std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes);
  std::mt19937 rng(77);
  for (int blocks = 1; blocks < 800; ++blocks) {
    const int w = blocks * 8;
    std::vector<unsigned char> strip(static_cast<size_t>(w) * 16);
    for (auto& b : strip) b = static_cast<unsigned char>(rng() % 64 + 96);
    int size = 0;
    ASSERT_TRUE(codec.Compress(strip.data(), w, 8, jpeg.data(), size, 1));
    const unsigned char* header = DeltaDecoder::StripHeader(w);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(std::memcmp(header, jpeg.data(), 562), 0) << "strip width " << w;
  }
}

}  // namespace
