// File variants of the Delta byte streams.
#include <common/byte_reader.h>

#include <vector>

#include "quillet/video_io.h"

OutputVideoFile::OutputVideoFile(const char* path) : file_(path ? std::fopen(path, "wb") : nullptr) {}

OutputVideoFile::~OutputVideoFile() {
  if (file_) {
    std::fflush(file_);
    std::fclose(file_);
  }
}

void OutputVideoFile::PutWord(uint32_t w) {
  unsigned char b[4];
  brantel::StoreLe32(b, w);
  if (!file_ || std::fwrite(b, 1, 4, file_) != 4) failed_ = true;
}

void OutputVideoFile::WriteMarker(int value) { PutWord(static_cast<uint32_t>(value)); }

void OutputVideoFile::WriteImage(void* data, int length) {
  if (length < 0) {
    failed_ = true;
    return;
  }
  PutWord(static_cast<uint32_t>(length));
  if (length > 0 && (!file_ || std::fwrite(data, 1, static_cast<size_t>(length), file_) != static_cast<size_t>(length)))
    failed_ = true;
}

void OutputVideoFile::OpenBitStream() {
  acc_ = 0;
  bits_ = 0;
}

void OutputVideoFile::OutputBit(int bit) {
  acc_ |= static_cast<uint32_t>(bit & 1);
  if (bits_ == 31) {
    PutWord(acc_);
    acc_ = 0;
    bits_ = 0;
  } else {
    ++bits_;
    acc_ <<= 1;
  }
}

void OutputVideoFile::CloseBitStream() {
  if (bits_ == 0) return;
  PutWord(acc_ << (31 - bits_));
  acc_ = 0;
  bits_ = 0;
}

void OutputVideoFile::ResetBuffer() {}

InputVideoFile::InputVideoFile(const char* path) : file_(path ? std::fopen(path, "rb") : nullptr) {}

InputVideoFile::~InputVideoFile() {
  if (file_) std::fclose(file_);
}

uint32_t InputVideoFile::NextWord() {
  unsigned char b[4];
  if (!file_ || std::fread(b, 1, 4, file_) != 4) {
    exhausted_ = true;
    return 0;
  }
  return brantel::LoadLe32(b);
}

int InputVideoFile::ReadMarker() { return static_cast<int>(NextWord()); }

void InputVideoFile::ReadImage(unsigned char* data, int& length) { ReadImageBounded(data, length, SIZE_MAX); }

bool InputVideoFile::ReadImageBounded(unsigned char* data, int& length, size_t room) {
  const uint32_t n = NextWord();
  length = 0;
  if (exhausted_ || n > static_cast<uint32_t>(INT32_MAX) || n > room) {
    exhausted_ = true;
    return false;
  }
  if (n > 0 && std::fread(data, 1, n, file_) != n) {
    exhausted_ = true;
    return false;
  }
  length = static_cast<int>(n);
  return true;
}

void InputVideoFile::OpenBitStream() {
  word_ = NextWord();
  left_ = 32;
}

int InputVideoFile::InputBit() {
  if (left_ == 0) {
    word_ = NextWord();
    left_ = 32;
  }
  --left_;
  return static_cast<int>((word_ >> left_) & 1);
}

void InputVideoFile::ResetBuffer() {}
