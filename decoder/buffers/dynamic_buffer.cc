#include "panvex/buffers/dynamic_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "winapi/memory.h"

namespace brantel {

namespace {
constexpr std::uint64_t kMaxBlock = std::numeric_limits<std::uint32_t>::max();
}

CDynamicBuffer::CDynamicBuffer(std::uint32_t headroom, unsigned shrinkDelay)
    : m_headroom(headroom), m_shrinkDelay(shrinkDelay) {}

CDynamicBuffer::~CDynamicBuffer() { Free(); }

CDynamicBuffer::CDynamicBuffer(const CDynamicBuffer& other)
    : m_headroom(other.m_headroom),
      m_shrinkDelay(other.m_shrinkDelay),
      m_smallRequests(other.m_smallRequests),
      m_smoothedSize(other.m_smoothedSize),
      m_allocatedSize(other.m_allocatedSize) {
  if (other.m_data) {
    m_data = winapi::AllocatePages(m_allocatedSize);
    if (m_data) std::memcpy(m_data, other.m_data, m_allocatedSize);
  }
}

// Each object owns its block: two objects naming the same block would both
// return it.
CDynamicBuffer& CDynamicBuffer::operator=(const CDynamicBuffer& other) {
  if (this == &other) return *this;
  CDynamicBuffer copy(other);
  Free();
  m_headroom = copy.m_headroom;
  m_shrinkDelay = copy.m_shrinkDelay;
  m_smallRequests = copy.m_smallRequests;
  m_smoothedSize = copy.m_smoothedSize;
  m_allocatedSize = copy.m_allocatedSize;
  m_data = copy.m_data;
  copy.m_data = nullptr;
  return *this;
}

void CDynamicBuffer::Free() {
  winapi::ReleasePages(m_data, m_allocatedSize);
  m_data = nullptr;
}

bool CDynamicBuffer::SetNeededSize(unsigned long size, bool keep) {
  if (size == 0 || size > kMaxBlock - m_headroom) {
    // Size 0 frees the block; a size beyond what the 32-bit size can
    // describe cannot be served and leaves no block either.
    Free();
    m_allocatedSize = 0;
    m_smallRequests = 0;
    m_smoothedSize = 0;
    return size == 0;
  }

  // Nothing held (first request, or a block that the system refused last
  // time): obtain one, whatever the recorded size says.
  if (!m_data) {
    m_smallRequests = 0;
    return Realloc(size + m_headroom, keep);
  }

  if (size < m_allocatedSize) {
    if (std::uint64_t{size} + m_headroom >= m_allocatedSize) {
      m_smallRequests = 0;
      return true;
    }
    const std::uint64_t smoothed = std::max<std::uint64_t>(size, (size + std::uint64_t{m_smoothedSize}) / 2);
    m_smoothedSize = static_cast<unsigned>(smoothed);
    if (++m_smallRequests < m_shrinkDelay) return true;
    // A long run of small requests: shrink to the smoothed size. The old
    // content is not kept.
    m_smallRequests = 0;
    Free();
    m_allocatedSize = static_cast<std::uint32_t>(m_headroom + smoothed);
    m_data = winapi::AllocatePages(m_allocatedSize);
    return m_data != nullptr;
  }

  m_smallRequests = 0;
  if (size == m_allocatedSize) return true;
  return Realloc(size + m_headroom, keep);
}

bool CDynamicBuffer::Realloc(unsigned long size, bool keep) {
  void* old = m_data;
  const std::uint32_t oldSize = m_allocatedSize;
  if (!keep) {
    Free();
    old = nullptr;
  }
  m_allocatedSize = static_cast<std::uint32_t>(size);
  m_data = winapi::AllocatePages(m_allocatedSize);
  if (keep && m_data && old) std::memcpy(m_data, old, std::min(oldSize, m_allocatedSize));
  winapi::ReleasePages(old, oldSize);
  return m_data != nullptr;
}

}  // namespace brantel
