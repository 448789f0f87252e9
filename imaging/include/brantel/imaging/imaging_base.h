// Root of the imaging object classes: objects created with `new` anywhere are
// allocated and released by the Vidora library's own heap.
#pragma once

#include <cstddef>

namespace brantel::imaging {

class ImagingBase {
 public:
  // Single objects: the library's general allocator; throws std::bad_alloc.
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;
  // Arrays: the library's raw heap; returns null when memory runs out.
  static void* operator new[](std::size_t size) noexcept;
  static void operator delete[](void* p) noexcept;
  // The forms that carry the allocating source file and line behave like the
  // plain forms; the position is not used.
  static void* operator new(std::size_t size, const char* file, int line);
  static void operator delete(void* p, const char* file, int line) noexcept;
  static void* operator new[](std::size_t size, const char* file, int line) noexcept;
  static void operator delete[](void* p, const char* file, int line) noexcept;

  ImagingBase() = default;
  ImagingBase(const ImagingBase&) = default;
  // No data: assignment does nothing.
  ImagingBase& operator=(const ImagingBase&) { return *this; }
};

}  // namespace brantel::imaging
