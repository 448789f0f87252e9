// The growable buffer: growth with headroom, delayed shrinking, ownership.
#include <gtest/gtest.h>

#include <cstring>

#include "panvex/buffers/dynamic_buffer.h"

namespace brantel {
namespace {

// Without arguments, the headroom is 1024 bytes and the shrink delay is 50 requests.
TEST(DynamicBuffer, StartsEmptyWithDefaultSettings) {
  CDynamicBuffer buffer;
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.AllocatedSize(), 0u);
  EXPECT_EQ(buffer.Headroom(), 1024u);
  EXPECT_EQ(buffer.ShrinkDelay(), 50u);
}

TEST(DynamicBuffer, ShrinksOnlyAfterFiftySmallRequestsInARow) {
  CDynamicBuffer buffer(1024, 50);
  ASSERT_TRUE(buffer.SetNeededSize(10000, false));
  // The block is sized to the request plus the headroom: 10000 + 1024 = 11024.
  EXPECT_EQ(buffer.AllocatedSize(), 11024u);
  void* const big = buffer.Data();

  // The first 49 small requests keep the big block and its size while the run counter climbs.
  for (int i = 0; i < 49; ++i) {
    ASSERT_TRUE(buffer.SetNeededSize(100, false));
    ASSERT_EQ(buffer.Data(), big) << "request " << i + 1;
    ASSERT_EQ(buffer.AllocatedSize(), 11024u);
  }
  EXPECT_EQ(buffer.SmallRequests(), 49u);
  // The 50th consecutive small request reallocates to the smoothed size plus headroom, 100 + 1024
  // = 1124, and resets the counter.
  ASSERT_TRUE(buffer.SetNeededSize(100, false));
  // The smoothed size of a run of equal requests is that size.
  EXPECT_EQ(buffer.SmoothedSize(), 100u);
  EXPECT_EQ(buffer.AllocatedSize(), 1024u + 100u);
  EXPECT_NE(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.SmallRequests(), 0u);
}

TEST(DynamicBuffer, ARequestNearTheSizeResetsTheRun) {
  CDynamicBuffer buffer(1024, 50);
  ASSERT_TRUE(buffer.SetNeededSize(10000, false));
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(buffer.SetNeededSize(100, false));
  // 10500 still fits the 11024 block and is not small, so the run restarts at 0 and a full 50 more
  // small requests are needed.
  ASSERT_TRUE(buffer.SetNeededSize(10500, false));  // within the headroom
  EXPECT_EQ(buffer.SmallRequests(), 0u);
  for (int i = 0; i < 49; ++i) ASSERT_TRUE(buffer.SetNeededSize(100, false));
  EXPECT_EQ(buffer.AllocatedSize(), 11024u);
  ASSERT_TRUE(buffer.SetNeededSize(100, false));
  EXPECT_LT(buffer.AllocatedSize(), 11024u);
}

// With a delay of 3, the 8000, 2000 and 1000 requests form the run. On the third, the block drops
// to the headroom plus the smoothed size: 1024 + 3000.
TEST(DynamicBuffer, SmoothedSizeDecaysByHalvingTowardsSmallRequests) {
  CDynamicBuffer buffer(1024, 3);
  ASSERT_TRUE(buffer.SetNeededSize(100000, false));
  ASSERT_TRUE(buffer.SetNeededSize(8000, false));   // s = max(8000, 4000) = 8000
  ASSERT_TRUE(buffer.SetNeededSize(2000, false));   // s = max(2000, 5000) = 5000
  EXPECT_EQ(buffer.SmoothedSize(), 5000u);
  ASSERT_TRUE(buffer.SetNeededSize(1000, false));   // s = 3000, third small request
  EXPECT_EQ(buffer.AllocatedSize(), 1024u + 3000u);
}

TEST(DynamicBuffer, GrowingWithKeepPreservesTheContent) {
  // With a headroom of 16, the first block is 116 bytes, all set to 0x5A. Growing to 5000 + 16
  // with keep copies those 116 bytes and zero-fills the rest.
  CDynamicBuffer buffer(16, 50);
  ASSERT_TRUE(buffer.SetNeededSize(100, false));
  std::memset(buffer.Data(), 0x5A, buffer.AllocatedSize());
  ASSERT_TRUE(buffer.SetNeededSize(5000, true));
  EXPECT_EQ(buffer.AllocatedSize(), 5016u);
  const auto* bytes = static_cast<const unsigned char*>(buffer.Data());
  for (unsigned i = 0; i < 116; ++i) ASSERT_EQ(bytes[i], 0x5A) << "at " << i;
  EXPECT_EQ(bytes[116], 0);
  // Without keep the new block starts zero-filled.
  ASSERT_TRUE(buffer.SetNeededSize(20000, false));
  bytes = static_cast<const unsigned char*>(buffer.Data());
  EXPECT_EQ(bytes[0], 0);
}

// 3000 + 1024 = 4024. A request of exactly that size fits, so the block stays; a request of 0
// frees it and clears the smoothed size.
TEST(DynamicBuffer, SizeZeroFreesAndExactSizeKeeps) {
  CDynamicBuffer buffer(1024, 50);
  ASSERT_TRUE(buffer.SetNeededSize(3000, false));
  void* block = buffer.Data();
  ASSERT_TRUE(buffer.SetNeededSize(4024, false));  // exactly the allocated size
  EXPECT_EQ(buffer.Data(), block);
  ASSERT_TRUE(buffer.SetNeededSize(0, false));
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.AllocatedSize(), 0u);
  EXPECT_EQ(buffer.SmoothedSize(), 0u);
}

TEST(DynamicBuffer, RequestBeyondThirtyTwoBitsFailsWithoutABlock) {
  CDynamicBuffer buffer(1024, 50);
  ASSERT_TRUE(buffer.SetNeededSize(100, false));
  // 0xFFFFFFFF plus the headroom is beyond 32 bits. The call fails and the previous block is gone
  // too.
  EXPECT_FALSE(buffer.SetNeededSize(0xFFFFFFFFul, false));
  EXPECT_EQ(buffer.Data(), nullptr);
  // The next ordinary request obtains a block again.
  EXPECT_TRUE(buffer.SetNeededSize(100, false));
  EXPECT_NE(buffer.Data(), nullptr);
}

// Both assignment and copy construction give the new buffer its own block, of equal size and with
// the first 200 bytes equal.
TEST(DynamicBuffer, CopiesOwnTheirBlocks) {
  CDynamicBuffer a(1024, 50);
  ASSERT_TRUE(a.SetNeededSize(200, false));
  std::memset(a.Data(), 7, 200);
  CDynamicBuffer b;
  b = a;
  ASSERT_NE(b.Data(), nullptr);
  EXPECT_NE(b.Data(), a.Data());
  EXPECT_EQ(b.AllocatedSize(), a.AllocatedSize());
  EXPECT_EQ(std::memcmp(a.Data(), b.Data(), 200), 0);
  CDynamicBuffer c(a);
  EXPECT_NE(c.Data(), a.Data());
  EXPECT_EQ(static_cast<unsigned char*>(c.Data())[199], 7);
}

}  // namespace
}  // namespace brantel
