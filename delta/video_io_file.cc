// File variants of the Delta byte streams.
#include <common/byte_reader.h>

#include <vector>

#include "quillet/video_io.h"

// A null path or a failed open leaves m_file null. Every later write then sets m_failed, and every
// read reports exhaustion.
OutputVideoFile::OutputVideoFile(const char* path) : m_file(path ? std::fopen(path, "wb") : nullptr) {}

OutputVideoFile::~OutputVideoFile() {
  if (m_file) {
    std::fflush(m_file);
    std::fclose(m_file);
  }
}

// Any short write sets m_failed, and no member here clears it.
void OutputVideoFile::PutWord(uint32_t w) {
  unsigned char b[4];
  brantel::StoreLe32(b, w);
  if (!m_file || std::fwrite(b, 1, 4, m_file) != 4) m_failed = true;
}

void OutputVideoFile::WriteMarker(int value) { PutWord(static_cast<uint32_t>(value)); }

void OutputVideoFile::WriteImage(void* data, int length) {
  if (length < 0) {
    m_failed = true;
    return;
  }
  PutWord(static_cast<uint32_t>(length));
  if (length > 0 &&
      (!m_file || std::fwrite(data, 1, static_cast<size_t>(length), m_file) != static_cast<size_t>(length)))
    m_failed = true;
}

void OutputVideoFile::OpenBitStream() {
  m_acc = 0;
  m_bits = 0;
}

// Uses the same packing as the buffer variant: the first bit goes to bit 31, and the word is
// flushed after 32 bits.
void OutputVideoFile::OutputBit(int bit) {
  m_acc |= static_cast<uint32_t>(bit & 1);
  if (m_bits == 31) {
    PutWord(m_acc);
    m_acc = 0;
    m_bits = 0;
  } else {
    ++m_bits;
    m_acc <<= 1;
  }
}

void OutputVideoFile::CloseBitStream() {
  if (m_bits == 0) return;
  PutWord(m_acc << (31 - m_bits));
  m_acc = 0;
  m_bits = 0;
}

// A file is not rewound here, so this does nothing.
void OutputVideoFile::ResetBuffer() {}

InputVideoFile::InputVideoFile(const char* path) : m_file(path ? std::fopen(path, "rb") : nullptr) {}

InputVideoFile::~InputVideoFile() {
  if (m_file) std::fclose(m_file);
}

uint32_t InputVideoFile::NextWord() {
  unsigned char b[4];
  if (!m_file || std::fread(b, 1, 4, m_file) != 4) {
    m_exhausted = true;
    return 0;
  }
  return brantel::LoadLe32(b);
}

int InputVideoFile::ReadMarker() { return static_cast<int>(NextWord()); }

void InputVideoFile::ReadImage(unsigned char* data, int& length) { ReadImageBounded(data, length, SIZE_MAX); }

// The length is checked only against room and INT32_MAX, not against the remaining file size. A
// short read marks the stream exhausted and leaves length 0.
bool InputVideoFile::ReadImageBounded(unsigned char* data, int& length, size_t room) {
  const uint32_t n = NextWord();
  length = 0;
  if (m_exhausted || n > static_cast<uint32_t>(INT32_MAX) || n > room) {
    m_exhausted = true;
    return false;
  }
  if (n > 0 && std::fread(data, 1, n, m_file) != n) {
    m_exhausted = true;
    return false;
  }
  length = static_cast<int>(n);
  return true;
}

void InputVideoFile::OpenBitStream() {
  m_word = NextWord();
  m_left = 32;
}

// A word is fetched every 32 bits; after exhaustion the bits read are zeros.
int InputVideoFile::InputBit() {
  if (m_left == 0) {
    m_word = NextWord();
    m_left = 32;
  }
  --m_left;
  return static_cast<int>((m_word >> m_left) & 1);
}

void InputVideoFile::ResetBuffer() {}
