// The Y4M sink: one header with the first picture's size, then every packed
// picture as planar Y, U and V.
#include "y4m_sink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brantel::tool {
namespace {

TEST(Y4mSink, WritesHeaderOnceAndPlanesInOrder) {
  const std::string path = ::testing::TempDir() + "y4m_sink_" + std::to_string(::getpid()) + ".y4m";
  // 4 x 1 pixels: U0 Y0 V0 Y1, U1 Y2 V1 Y3.
  const std::uint8_t first[8] = {10, 1, 20, 2, 11, 3, 21, 4};
  const std::uint8_t second[8] = {30, 5, 40, 6, 31, 7, 41, 8};
  Y4mSink sink;
  std::string error;
  ASSERT_TRUE(sink.Open(path, &error)) << error;
  ASSERT_TRUE(sink.Write(first, 4, 1, &error)) << error;
  ASSERT_TRUE(sink.Write(second, 4, 1, &error)) << error;
  ASSERT_TRUE(sink.Close());
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  const std::string expected = std::string("YUV4MPEG2 W4 H1 F25:1 Ip A1:1 C422\n") + "FRAME\n" +
                               std::string{1, 2, 3, 4, 10, 11, 20, 21} + "FRAME\n" +
                               std::string{5, 6, 7, 8, 30, 31, 40, 41};
  EXPECT_EQ(bytes, expected);
}

TEST(Y4mSink, NamesATargetItCannotCreate) {
  Y4mSink sink;
  std::string error;
  EXPECT_FALSE(sink.Open("/nonexistent/clip.y4m", &error));
  EXPECT_EQ(error, "cannot create /nonexistent/clip.y4m");
  EXPECT_FALSE(sink.isOpen());
  EXPECT_TRUE(sink.Close());
}

}  // namespace
}  // namespace brantel::tool
