// AlignedMalloc / AlignedFree: 32-byte aligned blocks over malloc.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quillet/wavelet_utils.h"

namespace {

constexpr uintptr_t kAlignment = 32;
// The address of the underlying allocation is kept just before the block;
// on this 64-bit build it takes 8 bytes (4 on the original 32-bit one), so
// the block starts at least 8 bytes into the allocation.
constexpr size_t kSlot = sizeof(void*);

}  // namespace

unsigned char* AlignedMalloc(int size) {
  if (size < 0) return nullptr;
  void* raw = std::malloc(static_cast<size_t>(size) + kSlot + kAlignment);
  if (raw == nullptr) return nullptr;
  const uintptr_t block = (reinterpret_cast<uintptr_t>(raw) + kSlot + kAlignment - 1) & ~(kAlignment - 1);
  std::memcpy(reinterpret_cast<void*>(block - kSlot), &raw, kSlot);
  return reinterpret_cast<unsigned char*>(block);
}

void AlignedFree(unsigned char* p) {
  if (p == nullptr) return;
  void* raw;
  std::memcpy(&raw, p - kSlot, kSlot);
  std::free(raw);
}
