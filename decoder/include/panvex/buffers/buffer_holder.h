// A non-owning view of a block of bytes: where it starts and how long it is.
#pragma once

#include <cstdint>

namespace brantel {

class CBufferHolder {
 public:
  CBufferHolder() = default;
  CBufferHolder(void* data, std::uint32_t size) : m_data(data), m_size(size) {}

  bool IsValid() const { return m_data != nullptr; }
  std::uint32_t GetSize() const { return m_size; }

  // The same start, typed as the caller needs it.
  operator unsigned char*() const { return static_cast<unsigned char*>(m_data); }
  operator unsigned short*() const { return static_cast<unsigned short*>(m_data); }
  operator unsigned long*() const { return static_cast<unsigned long*>(m_data); }
  operator void*() const { return m_data; }

 private:
  void* m_data = nullptr;
  std::uint32_t m_size = 0;
};

}  // namespace brantel
