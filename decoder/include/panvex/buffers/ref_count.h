// An intrusive reference count. The count is a plain integer, not atomic: an
// object counted here belongs to one thread at a time, and callers that share
// one between threads guard it themselves.
#pragma once

#include <cstdint>

#include "panvex/buffers/non_copyable.h"

namespace brantel {

class CRefCount : public non_copyable {
 public:
  CRefCount() = default;
  virtual ~CRefCount();

  // Both return the count after the change.
  std::int32_t AddRef();
  // Destroys the object (through its virtual destructor) when the count was 1.
  std::int32_t Release();

 private:
  std::int32_t m_refCount = 0;
};

}  // namespace brantel
