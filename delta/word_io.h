// Little-endian 32-bit words at any byte address.
#pragma once

#include <cstdint>
#include <cstring>

namespace quillet {

inline uint32_t LoadWord(const void* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;  // x86-64 is little-endian, as the streams are
}

inline void StoreWord(void* p, uint32_t w) { std::memcpy(p, &w, 4); }

}  // namespace quillet
