// Side data that callers attach to a picture. The library has no concrete
// kind of its own: callers derive from this class and say how it is cloned.
#pragma once

#include <cstddef>

#include "panvex/buffers/ptr.h"
#include "panvex/buffers/ref_count.h"

namespace brantel {

class CImgAdditionalData : public CRefCount {
 public:
  ~CImgAdditionalData() override;
  // A newly allocated copy with a count of 0.
  virtual CImgAdditionalData* Clone() const = 0;

  // Side data is allocated and freed by this library's heap, whichever
  // module creates or destroys it.
  static void* operator new(std::size_t size);
  static void* operator new[](std::size_t size);
  static void operator delete(void* block) noexcept;
  static void operator delete[](void* block) noexcept;
};

extern template class Ptr<CImgAdditionalData>;

}  // namespace brantel
