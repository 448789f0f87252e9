// Byte streams of the Delta codec: 32-bit words (little-endian), images (a
// length word then the bytes, no padding) and bit fields packed into 32-bit
// words most significant bit first.
//
// The buffer variants take an optional capacity in bytes. Writing stops at
// the capacity (overflowed() becomes true and nothing more is stored);
// reading stops at it (words read past the end are 0, images come back empty
// and exhausted() becomes true). Without a capacity they trust the caller,
// as the streams of this codec always did; every reader of untrusted data
// passes one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "api.h"

// Output (no virtual destructor: the interface is fixed by its callers).
class QUILLET_API OutputVideo {
 public:
  virtual void WriteMarker(int value) = 0;
  virtual void WriteImage(void* data, int length) = 0;
  virtual void OpenBitStream() = 0;
  virtual void OutputBit(int bit) = 0;
  virtual void CloseBitStream() = 0;
  virtual void ResetBuffer() = 0;
};

class QUILLET_API OutputVideoBuffer : public OutputVideo {
 public:
  static constexpr size_t kUnbounded = SIZE_MAX;

  explicit OutputVideoBuffer(unsigned char* buffer, size_t capacity = kUnbounded);
  void SetBuffer(unsigned char* buffer, size_t capacity = kUnbounded);

  void WriteMarker(int value) override;
  void WriteImage(void* data, int length) override;
  void OpenBitStream() override;
  void OutputBit(int bit) override;
  void CloseBitStream() override;
  void ResetBuffer() override;

  bool overflowed() const { return m_overflowed; }

  unsigned char* m_write = nullptr;
  unsigned char* m_start = nullptr;
  int m_bytes = 0;  // bytes written since the last reset

 private:
  bool Room(size_t n);

  uint32_t m_acc = 0;
  int m_bits = 0;
  size_t m_capacity = kUnbounded;
  bool m_overflowed = false;
};

class QUILLET_API OutputVideoFile : public OutputVideo {
 public:
  explicit OutputVideoFile(const char* path);
  ~OutputVideoFile();
  OutputVideoFile(const OutputVideoFile&) = delete;
  OutputVideoFile& operator=(const OutputVideoFile&) = delete;

  void WriteMarker(int value) override;
  void WriteImage(void* data, int length) override;
  void OpenBitStream() override;
  void OutputBit(int bit) override;
  void CloseBitStream() override;
  void ResetBuffer() override;

  bool failed() const { return m_file == nullptr || m_failed; }

 private:
  void PutWord(uint32_t w);

  std::FILE* m_file = nullptr;
  uint32_t m_acc = 0;
  int m_bits = 0;
  bool m_failed = false;
};

class QUILLET_API InputVideo {
 public:
  virtual int ReadMarker() = 0;
  virtual void ReadImage(unsigned char* data, int& length) = 0;
  virtual void OpenBitStream() = 0;
  virtual int InputBit() = 0;
  virtual void ResetBuffer() = 0;
};

class QUILLET_API InputVideoBuffer : public InputVideo {
 public:
  static constexpr size_t kUnbounded = SIZE_MAX;

  explicit InputVideoBuffer(unsigned char* buffer, size_t length = kUnbounded);
  void SetBuffer(unsigned char* buffer, size_t length = kUnbounded);

  int ReadMarker() override;
  // Reads a length word, then that many bytes. With ReadImageBounded the
  // caller also names the room at data: a length beyond it (or beyond the
  // data left) reads nothing, sets length to 0 and marks the stream
  // exhausted. ReadImage without a bound trusts the length.
  void ReadImage(unsigned char* data, int& length) override;
  bool ReadImageBounded(unsigned char* data, int& length, size_t room);
  void OpenBitStream() override;
  int InputBit() override;
  void ResetBuffer() override;

  // Bytes consumed since the start.
  size_t position() const { return static_cast<size_t>(m_read - m_start); }
  bool exhausted() const { return m_exhausted; }

  unsigned char* m_read = nullptr;
  unsigned char* m_start = nullptr;

 private:
  uint32_t NextWord();

  size_t m_length = kUnbounded;
  uint32_t m_word = 0;
  int m_left = 0;  // bits left in m_word
  bool m_exhausted = false;
};

class QUILLET_API InputVideoFile : public InputVideo {
 public:
  // A null path opens no file (every read then gives 0).
  explicit InputVideoFile(const char* path);
  ~InputVideoFile();
  InputVideoFile(const InputVideoFile&) = delete;
  InputVideoFile& operator=(const InputVideoFile&) = delete;

  int ReadMarker() override;
  void ReadImage(unsigned char* data, int& length) override;
  // As ReadImage, refusing a length beyond room (length 0, exhausted).
  bool ReadImageBounded(unsigned char* data, int& length, size_t room);
  void OpenBitStream() override;
  int InputBit() override;
  void ResetBuffer() override;

  bool exhausted() const { return m_exhausted; }

 private:
  uint32_t NextWord();

  std::FILE* m_file = nullptr;
  uint32_t m_word = 0;
  int m_left = 0;
  bool m_exhausted = false;
};
