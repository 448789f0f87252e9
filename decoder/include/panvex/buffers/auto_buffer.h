// A block of committed read-write pages owned for the life of the object.
// The pages come straight from the page allocator, zero-filled.
#pragma once

#include <cstdint>

#include "panvex/buffers/buffer_holder.h"
#include "panvex/buffers/non_copyable.h"

namespace brantel {

class CAutoBuffer : public non_copyable {
 public:
  // When the system refuses the block (or size is 0) the buffer is not valid
  // but still reports the requested size.
  explicit CAutoBuffer(std::uint32_t size);
  virtual ~CAutoBuffer();

  bool IsValid() const { return m_buffer.IsValid(); }
  std::uint32_t GetSize() const { return m_buffer.GetSize(); }

  // Views of the buffer's own pointer and size. A CBufferHolder copy is made
  // through the reference form: `CBufferHolder view = buffer;`.
  operator const CBufferHolder&() const { return m_buffer; }
  operator const CBufferHolder*() const { return &m_buffer; }
  operator unsigned char*() const { return m_buffer; }
  operator unsigned short*() const { return m_buffer; }
  operator unsigned long*() const { return m_buffer; }
  operator void*() const { return m_buffer; }

 private:
  // Pointer and size laid out exactly as a CBufferHolder.
  CBufferHolder m_buffer;
};

}  // namespace brantel
