/*
 * Hands out and returns anonymous private read-write pages through mmap and munmap; a zero size or
 * a failure gives null.
 */
#include "winapi/memory.h"

#include <sys/mman.h>

namespace winapi {

void* AllocatePages(std::size_t size) {
  if (size == 0) return nullptr;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void ReleasePages(void* block, std::size_t size) {
  if (block && size) munmap(block, size);
}

}  // namespace winapi
