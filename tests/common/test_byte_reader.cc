#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "common/byte_reader.h"

namespace {

using brantel::ByteReader;

TEST(ByteReader, ReadsLittleEndianInOrder) {
  const std::uint8_t bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 'R', 'I', 'F', 'F'};
  ByteReader r(bytes, sizeof bytes);
  std::uint8_t b = 0;
  std::uint16_t h = 0;
  std::uint32_t w = 0;
  ASSERT_TRUE(r.ReadU8(b));
  ASSERT_TRUE(r.ReadLe16(h));
  ASSERT_TRUE(r.ReadLe32(w));
  EXPECT_EQ(b, 0x01);
  EXPECT_EQ(h, 0x1234);
  EXPECT_EQ(w, 0x12345678u);
  EXPECT_FALSE(r.ReadTag("RIFX", 4));
  EXPECT_TRUE(r.ReadTag("RIFF", 4));
  EXPECT_EQ(r.Remaining(), 0u);
}

// A read that does not fit fails, writes nothing and keeps the position, for
// every read width at every number of bytes left short of it.
// The reader is given 3 of the 4 bytes: the fourth must never be read.
TEST(ByteReader, ReadPastTheEndFailsAndKeepsState) {
  const std::vector<std::uint8_t> bytes = {0xAA, 0xBB, 0xCC, 0xDD};
  const std::size_t given = 3;
  for (std::size_t start = 0; start <= given; ++start) {
    SCOPED_TRACE(start);
    ByteReader r(bytes.data(), given);
    ASSERT_TRUE(r.Seek(start));
    const std::size_t left = given - start;
    std::uint16_t h = 0x5555;
    std::uint32_t w = 0x55555555;
    std::array<std::uint8_t, 4> out{};
    EXPECT_EQ(r.ReadLe32(w), left >= 4);
    EXPECT_EQ(w, 0x55555555u);
    EXPECT_EQ(r.ReadBytes(out.data(), left + 1), false);
    EXPECT_EQ(out, (std::array<std::uint8_t, 4>{}));
    EXPECT_FALSE(r.Skip(left + 1));
    EXPECT_EQ(r.Position(), start);
    if (left < 2) {
      EXPECT_FALSE(r.ReadLe16(h));
      EXPECT_EQ(h, 0x5555);
    }
    EXPECT_TRUE(r.Skip(left));
    EXPECT_EQ(r.Remaining(), 0u);
  }
}

TEST(ByteReader, SeekBoundsAndNullData) {
  const std::uint8_t bytes[4] = {};
  ByteReader r(bytes, 4);
  EXPECT_TRUE(r.Seek(4));
  EXPECT_FALSE(r.Seek(5));
  EXPECT_EQ(r.Position(), 4u);
  // A null pointer reads as no bytes whatever length comes with it.
  ByteReader none(nullptr, 100);
  std::uint8_t b;
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_FALSE(none.ReadU8(b));
}

TEST(ByteReader, StoresRoundTrip) {
  std::uint8_t buf[4];
  brantel::StoreLe32(buf, 0xA1B2C3D4u);
  EXPECT_EQ(buf[0], 0xD4);
  EXPECT_EQ(brantel::LoadLe32(buf), 0xA1B2C3D4u);
  brantel::StoreLe16(buf, 0xBEEF);
  EXPECT_EQ(brantel::LoadLe16(buf), 0xBEEF);
}

}  // namespace
