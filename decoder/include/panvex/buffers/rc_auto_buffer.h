// A page-allocated byte buffer with a reference count, handed out as
// Ptr<CRCAutoBuffer>.
#pragma once

#include <cstdint>

#include "panvex/buffers/auto_buffer.h"
#include "panvex/buffers/ptr.h"
#include "panvex/buffers/ref_count.h"

namespace brantel {

class CRCAutoBuffer : public CAutoBuffer, public CRefCount {
 public:
  explicit CRCAutoBuffer(std::uint32_t size);
  ~CRCAutoBuffer() override;
};

extern template class Ptr<CRCAutoBuffer>;

}  // namespace brantel
