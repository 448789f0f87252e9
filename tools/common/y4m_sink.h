// A YUV4MPEG2 clip written to a file or to standard output ("-"): packed
// 4:2:2 pictures (U Y0 V Y1) become planar 4:2:2 frames (C422, 25 frames
// per second, progressive, square pixels).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace brantel::tool {

class Y4mSink {
 public:
  Y4mSink() = default;
  ~Y4mSink() { Close(); }
  Y4mSink(const Y4mSink&) = delete;
  Y4mSink& operator=(const Y4mSink&) = delete;

  // False with "cannot create TARGET" when the file cannot be created.
  bool Open(const std::string& target, std::string* error);
  bool isOpen() const { return file_ != nullptr; }
  // One picture; the clip header comes before the first and takes its size.
  // False with "cannot write the Y4M output" when writing fails.
  bool Write(const std::uint8_t* uyvy, int width, int height, std::string* error);
  // Flushes and closes the clip (standard output is only flushed); false
  // when writing it failed. True when nothing is open.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool headerWritten_ = false;
  std::vector<std::uint8_t> planes_;
};

}  // namespace brantel::tool
