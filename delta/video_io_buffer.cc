// Memory variants of the Delta byte streams.
#include <common/byte_reader.h>

#include <cstring>

#include "quillet/video_io.h"

OutputVideoBuffer::OutputVideoBuffer(unsigned char* buffer, size_t capacity) { SetBuffer(buffer, capacity); }

// A null buffer gets capacity 0, so the first write sets the overflow flag.
void OutputVideoBuffer::SetBuffer(unsigned char* buffer, size_t capacity) {
  m_write = m_start = buffer;
  m_bytes = 0;
  m_capacity = buffer ? capacity : 0;
  m_acc = 0;
  m_bits = 0;
  m_overflowed = false;
}

// Overflow is sticky until SetBuffer or ResetBuffer. The test is written as m_bytes > capacity - n
// so that it cannot wrap.
bool OutputVideoBuffer::Room(size_t n) {
  if (m_overflowed || n > m_capacity || static_cast<size_t>(m_bytes) > m_capacity - n) {
    m_overflowed = true;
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

// Writes a little-endian length word and then the bytes; nothing is written unless both fit.
void OutputVideoBuffer::WriteImage(void* data, int length) {
  if (length < 0 || !Room(4 + static_cast<size_t>(length))) {
    m_overflowed = true;
    return;
  }
  brantel::StoreLe32(m_write, static_cast<uint32_t>(length));
  if (length > 0) std::memcpy(m_write + 4, data, static_cast<size_t>(length));
  m_write += 4 + length;
  m_bytes += 4 + length;
}

void OutputVideoBuffer::OpenBitStream() {
  m_acc = 0;
  m_bits = 0;
}

// Bits fill a word from bit 31 downward, and the 32nd bit flushes the word.
void OutputVideoBuffer::OutputBit(int bit) {
  m_acc |= static_cast<uint32_t>(bit & 1);
  if (m_bits == 31) {
    WriteMarker(static_cast<int>(m_acc));
    m_acc = 0;
    m_bits = 0;
  } else {
    ++m_bits;
    m_acc <<= 1;
  }
}

// Pads the last word with zeros. With 3 pending bits at positions 3 to 1, a shift of 28 moves them
// to 31 to 29, where InputBit reads first.
void OutputVideoBuffer::CloseBitStream() {
  if (m_bits == 0) return;
  // m_acc already holds the pending bits shifted left once.
  WriteMarker(static_cast<int>(m_acc << (31 - m_bits)));
  m_acc = 0;
  m_bits = 0;
}

void OutputVideoBuffer::ResetBuffer() {
  m_write = m_start;
  m_bytes = 0;
  m_overflowed = false;
}

InputVideoBuffer::InputVideoBuffer(unsigned char* buffer, size_t length) { SetBuffer(buffer, length); }

void InputVideoBuffer::SetBuffer(unsigned char* buffer, size_t length) {
  m_read = m_start = buffer;
  m_length = buffer ? length : 0;
  m_word = 0;
  m_left = 0;
  m_exhausted = false;
}

// With fewer than 4 bytes left, the stream is marked exhausted and 0 is returned, so later reads
// also yield zeros.
uint32_t InputVideoBuffer::NextWord() {
  const size_t pos = position();
  if (pos > m_length || m_length - pos < 4) {
    m_exhausted = true;
    m_read = m_start + (pos > m_length ? pos : m_length);
    return 0;
  }
  const uint32_t w = brantel::LoadLe32(m_read);
  m_read += 4;
  return w;
}

int InputVideoBuffer::ReadMarker() { return static_cast<int>(NextWord()); }

void InputVideoBuffer::ReadImage(unsigned char* data, int& length) { ReadImageBounded(data, length, SIZE_MAX); }

// A length longer than what remains, than room or than INT32_MAX moves the read point to the end
// and fails with length 0.
bool InputVideoBuffer::ReadImageBounded(unsigned char* data, int& length, size_t room) {
  const uint32_t n = NextWord();
  length = 0;
  if (m_exhausted) return false;
  const size_t left = m_length - position();
  if (n > left || n > room || n > static_cast<uint32_t>(INT32_MAX)) {
    m_exhausted = true;
    m_read = m_start + m_length;
    return false;
  }
  if (n > 0) std::memcpy(data, m_read, n);
  m_read += n;
  length = static_cast<int>(n);
  return true;
}

void InputVideoBuffer::OpenBitStream() {
  m_word = NextWord();
  m_left = 32;
}

// Reads bits from bit 31 downward, matching OutputBit, and fetches a new word every 32 bits.
int InputVideoBuffer::InputBit() {
  if (m_left == 0) {
    m_word = NextWord();
    m_left = 32;
  }
  --m_left;
  return static_cast<int>((m_word >> m_left) & 1);
}

void InputVideoBuffer::ResetBuffer() {
  m_read = m_start;
  m_word = 0;
  m_left = 0;
  m_exhausted = false;
}
