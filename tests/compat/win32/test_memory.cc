/*
 * Checks that AllocatePages returns 4096-aligned, zero-filled blocks for sizes below, at and above
 * one page, that size zero yields null, and that releasing null is accepted.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "winapi/memory.h"

namespace {

TEST(Pages, BlocksArePageAlignedAndZeroFilled) {
  for (size_t size : {size_t{1}, size_t{4095}, size_t{4096}, size_t{100000}}) {
    auto* p = static_cast<unsigned char*>(winapi::AllocatePages(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 4096, 0u);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(p[i], 0) << i;
    // Writing the last byte shows the whole requested size is usable.
    p[size - 1] = 1;
    winapi::ReleasePages(p, size);
  }
  EXPECT_EQ(winapi::AllocatePages(0), nullptr);
  winapi::ReleasePages(nullptr, 10);
}

}  // namespace
