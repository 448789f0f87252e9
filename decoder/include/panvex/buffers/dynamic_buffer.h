// A growable page-allocated block for data whose size varies from call to
// call. It grows at once, with headroom, and shrinks only after a run of
// requests well below its size, to a size smoothed over that run.
#pragma once

#include <cstdint>

namespace brantel {

class CDynamicBuffer {
 public:
  explicit CDynamicBuffer(std::uint32_t headroom = 1024, unsigned shrinkDelay = 50);
  ~CDynamicBuffer();
  // Copies settings and counters; the copy owns a block of its own with the
  // same allocated size and content.
  CDynamicBuffer(const CDynamicBuffer& other);
  CDynamicBuffer& operator=(const CDynamicBuffer& other);

  // Makes the block hold at least size bytes (size 0 frees it). With keep,
  // a block that grows keeps its content. False when no block could be
  // obtained: the pointer is then null.
  bool SetNeededSize(unsigned long size, bool keep);

  void* Data() const { return m_data; }
  std::uint32_t AllocatedSize() const { return m_allocatedSize; }
  std::uint32_t Headroom() const { return m_headroom; }
  unsigned ShrinkDelay() const { return m_shrinkDelay; }
  unsigned SmallRequests() const { return m_smallRequests; }
  unsigned SmoothedSize() const { return m_smoothedSize; }

 private:
  bool Realloc(unsigned long size, bool keep);
  void Free();

  std::uint32_t m_headroom;
  unsigned m_shrinkDelay;
  unsigned m_smallRequests = 0;
  unsigned m_smoothedSize = 0;
  void* m_data = nullptr;
  std::uint32_t m_allocatedSize = 0;
};

}  // namespace brantel
