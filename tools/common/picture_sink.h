// Where a decoding subcommand's pictures go: a 4:2:2 Y4M clip (a file, or
// standard output for "-") or PNG files frame_00000.png ... in a folder
// (a target that ends in '/' or names an existing folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "y4m_sink.h"

namespace brantel::tool {

class PictureSink {
 public:
  bool Open(const std::string& target, std::string* error);
  // One packed U Y0 V Y1 picture.
  bool Write(const std::uint8_t* uyvy, int width, int height, std::string* error);
  // Flushes and closes the clip; false when writing it failed.
  bool Close();

 private:
  std::string folder_;
  Y4mSink y4m_;
  std::size_t count_ = 0;
};

}  // namespace brantel::tool
