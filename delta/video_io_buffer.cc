// Memory variants of the Delta byte streams.
#include <common/byte_reader.h>

#include <cstring>

#include "quillet/video_io.h"

OutputVideoBuffer::OutputVideoBuffer(unsigned char* buffer, size_t capacity) { SetBuffer(buffer, capacity); }

void OutputVideoBuffer::SetBuffer(unsigned char* buffer, size_t capacity) {
  m_write = m_start = buffer;
  m_bytes = 0;
  capacity_ = buffer ? capacity : 0;
  acc_ = 0;
  bits_ = 0;
  overflowed_ = false;
}

bool OutputVideoBuffer::Room(size_t n) {
  if (overflowed_ || n > capacity_ || static_cast<size_t>(m_bytes) > capacity_ - n) {
    overflowed_ = true;
    return false;
  }
  return true;
}

void OutputVideoBuffer::WriteMarker(int value) {
  if (!Room(4)) return;
  brantel::StoreLe32(m_write, static_cast<uint32_t>(value));
  m_write += 4;
  m_bytes += 4;
}

void OutputVideoBuffer::WriteImage(void* data, int length) {
  if (length < 0 || !Room(4 + static_cast<size_t>(length))) {
    overflowed_ = true;
    return;
  }
  brantel::StoreLe32(m_write, static_cast<uint32_t>(length));
  if (length > 0) std::memcpy(m_write + 4, data, static_cast<size_t>(length));
  m_write += 4 + length;
  m_bytes += 4 + length;
}

void OutputVideoBuffer::OpenBitStream() {
  acc_ = 0;
  bits_ = 0;
}

void OutputVideoBuffer::OutputBit(int bit) {
  acc_ |= static_cast<uint32_t>(bit & 1);
  if (bits_ == 31) {
    WriteMarker(static_cast<int>(acc_));
    acc_ = 0;
    bits_ = 0;
  } else {
    ++bits_;
    acc_ <<= 1;
  }
}

void OutputVideoBuffer::CloseBitStream() {
  if (bits_ == 0) return;
  // acc_ already holds the pending bits shifted left once.
  WriteMarker(static_cast<int>(acc_ << (31 - bits_)));
  acc_ = 0;
  bits_ = 0;
}

void OutputVideoBuffer::ResetBuffer() {
  m_write = m_start;
  m_bytes = 0;
  overflowed_ = false;
}

InputVideoBuffer::InputVideoBuffer(unsigned char* buffer, size_t length) { SetBuffer(buffer, length); }

void InputVideoBuffer::SetBuffer(unsigned char* buffer, size_t length) {
  m_read = m_start = buffer;
  length_ = buffer ? length : 0;
  word_ = 0;
  left_ = 0;
  exhausted_ = false;
}

uint32_t InputVideoBuffer::NextWord() {
  const size_t pos = position();
  if (pos > length_ || length_ - pos < 4) {
    exhausted_ = true;
    m_read = m_start + (pos > length_ ? pos : length_);
    return 0;
  }
  const uint32_t w = brantel::LoadLe32(m_read);
  m_read += 4;
  return w;
}

int InputVideoBuffer::ReadMarker() { return static_cast<int>(NextWord()); }

void InputVideoBuffer::ReadImage(unsigned char* data, int& length) { ReadImageBounded(data, length, SIZE_MAX); }

bool InputVideoBuffer::ReadImageBounded(unsigned char* data, int& length, size_t room) {
  const uint32_t n = NextWord();
  length = 0;
  if (exhausted_) return false;
  const size_t left = length_ - position();
  if (n > left || n > room || n > static_cast<uint32_t>(INT32_MAX)) {
    exhausted_ = true;
    m_read = m_start + length_;
    return false;
  }
  if (n > 0) std::memcpy(data, m_read, n);
  m_read += n;
  length = static_cast<int>(n);
  return true;
}

void InputVideoBuffer::OpenBitStream() {
  word_ = NextWord();
  left_ = 32;
}

int InputVideoBuffer::InputBit() {
  if (left_ == 0) {
    word_ = NextWord();
    left_ = 32;
  }
  --left_;
  return static_cast<int>((word_ >> left_) & 1);
}

void InputVideoBuffer::ResetBuffer() {
  m_read = m_start;
  word_ = 0;
  left_ = 0;
  exhausted_ = false;
}
