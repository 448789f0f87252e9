/*
 * Owns a page allocation for coefficients: a failed allocation records 0 bytes, moves hand the
 * pages over and leave the source empty, and Release returns the pages and resets both fields.
 */
#include "zephane/coefficient_buffer.h"

#include <winapi/memory.h>

#include <cstring>
#include <utility>

namespace Zephane {

CoefficientBuffer::CoefficientBuffer(std::size_t bytes)
    : data_(static_cast<std::uint8_t*>(winapi::AllocatePages(bytes))), bytes_(data_ ? bytes : 0) {}

CoefficientBuffer::~CoefficientBuffer() { Release(); }

CoefficientBuffer::CoefficientBuffer(CoefficientBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

CoefficientBuffer& CoefficientBuffer::operator=(CoefficientBuffer&& other) noexcept {
  if (this != &other) {
    // The current pages are released before the other's are taken, or they would be lost.
    Release();
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void CoefficientBuffer::Zero() {
  if (data_) std::memset(data_, 0, bytes_);
}

void CoefficientBuffer::Release() {
  winapi::ReleasePages(data_, bytes_);
  data_ = nullptr;
  bytes_ = 0;
}

}  // namespace Zephane
