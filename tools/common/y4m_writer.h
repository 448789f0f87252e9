// Packed 4:2:2 pictures (U Y0 V Y1) written as a YUV4MPEG2 clip of planar
// 4:2:2 frames (C422, 25 frames per second, progressive, square pixels).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace brantel::tool {

class Y4mWriter {
 public:
  explicit Y4mWriter(std::FILE* out) : out_(out) {}
  // The clip header comes before the first picture and takes its size.
  bool Write(const std::uint8_t* uyvy, int width, int height);

 private:
  std::FILE* out_;
  bool headerWritten_ = false;
  std::vector<std::uint8_t> planes_;
};

}  // namespace brantel::tool
