/*
 * AddRef and Release return the new count; Release deletes the object at zero, so it must come
 * from new.
 */
#include "panvex/buffers/ref_count.h"

namespace brantel {

CRefCount::~CRefCount() = default;

std::int32_t CRefCount::AddRef() { return ++m_refCount; }

std::int32_t CRefCount::Release() {
  const std::int32_t count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

}  // namespace brantel
