// Page-allocated byte buffers and their views.
#include <gtest/gtest.h>

#include <cstdint>

#include "panvex/buffers/auto_buffer.h"
#include "panvex/buffers/ptr.h"
#include "panvex/buffers/rc_auto_buffer.h"

namespace brantel {
namespace {

// A zero size gives no block: the buffer is invalid, its size is 0 and its pointer is null.
TEST(AutoBuffer, SizeZeroIsNotValid) {
  CAutoBuffer buffer(0);
  EXPECT_FALSE(buffer.IsValid());
  EXPECT_EQ(buffer.GetSize(), 0u);
  EXPECT_EQ(static_cast<void*>(buffer), nullptr);
}

TEST(AutoBuffer, BlockIsPageAlignedAndZeroFilled) {
  CAutoBuffer buffer(10000);
  ASSERT_TRUE(buffer.IsValid());
  EXPECT_EQ(buffer.GetSize(), 10000u);
  const unsigned char* bytes = buffer;
  // The block starts on a 4096-byte boundary, and every byte of the 10000 is checked for zero.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 4096, 0u);
  for (unsigned i = 0; i < buffer.GetSize(); ++i) ASSERT_EQ(bytes[i], 0) << "at " << i;
}

// The reference and the pointer conversions yield the holder inside the buffer itself (pointer ==
// &view). The copied holder is a separate object carrying the same address and size.
TEST(AutoBuffer, HolderViewsReferToTheBuffersOwnFields) {
  CAutoBuffer buffer(64);
  const CBufferHolder& view = buffer;
  const CBufferHolder* pointer = buffer;
  CBufferHolder copy = buffer;
  EXPECT_EQ(pointer, &view);
  EXPECT_EQ(static_cast<void*>(view), static_cast<void*>(buffer));
  EXPECT_EQ(view.GetSize(), 64u);
  EXPECT_EQ(static_cast<void*>(copy), static_cast<void*>(buffer));
  EXPECT_EQ(copy.GetSize(), 64u);
  // Every typed form is the same address.
  EXPECT_EQ(static_cast<void*>(static_cast<unsigned short*>(buffer)), static_cast<void*>(buffer));
  EXPECT_EQ(static_cast<void*>(static_cast<unsigned long*>(buffer)), static_cast<void*>(buffer));
}

// Count trace: first takes 1, second makes 2, and clearing first drops it to 1. AddRef then
// returns 2 and Release returns 1, so the buffer lives until second is destroyed.
TEST(AutoBuffer, CountedBufferDiesWithItsLastPtr) {
  Ptr<CRCAutoBuffer> first(new CRCAutoBuffer(128));
  ASSERT_TRUE(first->IsValid());
  Ptr<CRCAutoBuffer> second = first;
  first = nullptr;
  EXPECT_TRUE(first.IsNull());
  EXPECT_EQ(second->GetSize(), 128u);
  // The count is 1 now: one more reference and one release leave it alive.
  EXPECT_EQ(second->AddRef(), 2);
  EXPECT_EQ(second->Release(), 1);
}

}  // namespace
}  // namespace brantel
