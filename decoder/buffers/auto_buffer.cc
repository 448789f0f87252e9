/*
 * Takes one block of size bytes from winapi::AllocatePages; the destructor returns it only if
 * valid and non-empty.
 */
#include "panvex/buffers/auto_buffer.h"

#include "winapi/memory.h"

namespace brantel {

CAutoBuffer::CAutoBuffer(std::uint32_t size) : m_buffer(winapi::AllocatePages(size), size) {}

CAutoBuffer::~CAutoBuffer() {
  if (m_buffer.IsValid() && m_buffer.GetSize() != 0) winapi::ReleasePages(m_buffer, m_buffer.GetSize());
}

}  // namespace brantel
