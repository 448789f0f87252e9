// Little-endian loads and stores, and a bounded reader over untrusted bytes.
//
// ByteReader keeps a position inside [data, data + size). Every checked read
// fails cleanly past the end: it returns false, leaves the position where it
// was and writes nothing. Where a record's length has been checked once with
// Has(n), the unchecked reads (U8/Le16/Le32 without an out parameter) may
// follow for those n bytes, as bytestream readers do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brantel {

inline std::uint16_t LoadLe16(const void* p) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

inline std::uint32_t LoadLe32(const void* p) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

inline void StoreLe16(void* p, std::uint16_t v) {
  auto* b = static_cast<std::uint8_t*>(p);
  b[0] = static_cast<std::uint8_t>(v);
  b[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void StoreLe32(void* p, std::uint32_t v) {
  auto* b = static_cast<std::uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

class ByteReader {
 public:
  ByteReader(const void* data, std::size_t size)
      : data_(static_cast<const std::uint8_t*>(data)), size_(data ? size : 0) {}

  std::size_t Position() const { return pos_; }
  std::size_t Size() const { return size_; }
  std::size_t Remaining() const { return size_ - pos_; }
  bool Has(std::size_t n) const { return n <= Remaining(); }
  // The bytes at the position (valid for Remaining() bytes).
  const std::uint8_t* Current() const { return data_ + pos_; }

  // Moves to an absolute position; false (position kept) past the end.
  bool Seek(std::size_t pos) {
    if (pos > size_) return false;
    pos_ = pos;
    return true;
  }
  bool Skip(std::size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }

  // Checked reads.
  bool ReadU8(std::uint8_t& v) { return Has(1) ? (v = U8(), true) : false; }
  bool ReadLe16(std::uint16_t& v) { return Has(2) ? (v = Le16(), true) : false; }
  bool ReadLe32(std::uint32_t& v) { return Has(4) ? (v = Le32(), true) : false; }
  bool ReadBytes(void* dst, std::size_t n) {
    if (!Has(n)) return false;
    if (n) std::memcpy(dst, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  // True, and the position moves past them, when the next bytes are `tag`.
  bool ReadTag(const char* tag, std::size_t n) {
    if (!Has(n) || std::memcmp(data_ + pos_, tag, n) != 0) return false;
    pos_ += n;
    return true;
  }

  // Unchecked reads: only after Has() covered them.
  std::uint8_t U8() { return data_[pos_++]; }
  std::uint16_t Le16() {
    const std::uint16_t v = LoadLe16(data_ + pos_);
    pos_ += 2;
    return v;
  }
  std::uint32_t Le32() {
    const std::uint32_t v = LoadLe32(data_ + pos_);
    pos_ += 4;
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace brantel
