// The page allocator: zero-filled, page-aligned blocks straight from the
// operating system, returned with their size.
#pragma once

#include <cstddef>

namespace winapi {

// Null when the system refuses or size is 0.
void* AllocatePages(std::size_t size);
// Returns a block obtained from AllocatePages with the same size; null is ignored.
void ReleasePages(void* block, std::size_t size);

}  // namespace winapi
