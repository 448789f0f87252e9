// Whole-file reads: the bound, and one clear message for each failure.
#include "whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace brantel::tool {
namespace {

class WholeFile : public ::testing::Test {
 protected:
  // The file name includes the process id, and TearDown removes the file even when an assertion
  // fails.
  std::string path_ = ::testing::TempDir() + "whole_file_" + std::to_string(::getpid()) + ".bin";
  void TearDown() override { std::remove(path_.c_str()); }
  void Write(std::size_t size) {
    std::ofstream out(path_, std::ios::binary);
    // Byte i holds i * 7 mod 256, so a chunk landing at the wrong offset shows as a mismatch.
    for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7));
  }
};

TEST_F(WholeFile, ReadsUpToTheBoundAndRefusesMore) {
  // Sizes around the reading chunk (64 KiB) and the bound.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{65537}, std::size_t{200000}}) {
    SCOPED_TRACE(size);
    Write(size);
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadWholeFile(path_, size, &bytes), FileRead::kDone);
    ASSERT_EQ(bytes.size(), size);
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7)) << i;
    if (size > 0) {
      // A bound equal to the size succeeds and one less fails, so the bound is inclusive.
      EXPECT_EQ(ReadWholeFile(path_, size - 1, &bytes), FileRead::kTooLarge);
    }
  }
}

// Each failure kind yields its own message: a path that cannot be opened, a size over the bound,
// and a directory that opens but cannot be read. In every case the bytes stay empty.
TEST_F(WholeFile, SaysWhyItFailed) {
  Write(10);
  const struct {
    std::string path;
    std::size_t bound;
    std::string message;
  } cases[] = {
      {"/nonexistent/file", 100, "cannot open /nonexistent/file"},
      {path_, 9, path_ + ": file too large"},
      {::testing::TempDir(), 100, "cannot read " + ::testing::TempDir()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(c.path, c.bound, &bytes, &error));
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(bytes.empty());
  }
}

// A pipe offers no size up front, so the bound must hold while reading: 1000 bytes against a bound
// of 999 give kTooLarge and keep nothing. Closing the write end first lets the read reach end of
// file.
TEST_F(WholeFile, ReadsAPipeUpToTheBound) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string data(1000, 'p');
  ASSERT_EQ(::write(fds[1], data.data(), data.size()), static_cast<ssize_t>(data.size()));
  ::close(fds[1]);
  const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(ReadWholeFile(path, 999, &bytes), FileRead::kTooLarge);
  EXPECT_TRUE(bytes.empty());
  ::close(fds[0]);
}

}  // namespace
}  // namespace brantel::tool
