// A block of 16-bit coefficients for the Strata coders: zero-filled, page
// aligned (so 32-byte aligned as the kernels like it), owned by one object.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zephane {

class CoefficientBuffer {
 public:
  CoefficientBuffer() = default;
  // Allocates bytes zeroed bytes; valid() tells whether that worked.
  explicit CoefficientBuffer(std::size_t bytes);
  ~CoefficientBuffer();
  CoefficientBuffer(const CoefficientBuffer&) = delete;
  CoefficientBuffer& operator=(const CoefficientBuffer&) = delete;
  CoefficientBuffer(CoefficientBuffer&& other) noexcept;
  CoefficientBuffer& operator=(CoefficientBuffer&& other) noexcept;

  bool valid() const { return data_ != nullptr; }
  std::size_t bytes() const { return bytes_; }
  std::uint8_t* data() { return data_; }
  const std::uint8_t* data() const { return data_; }
  std::int16_t* coefficients() { return reinterpret_cast<std::int16_t*>(data_); }
  const std::int16_t* coefficients() const { return reinterpret_cast<const std::int16_t*>(data_); }

  void Zero();
  // Frees the block (valid() becomes false).
  void Release();

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace Zephane
