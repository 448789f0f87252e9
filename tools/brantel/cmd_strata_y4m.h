// YUV4MPEG2 clips for the encoding commands (strata and delta): every frame
// of a clip read as a 720-wide field (scaled with libswscale).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_io.h"

namespace brantel::tool {

// Reads the clip's frames one by one.
class Y4mReader {
 public:
  // False with a one-line message when the file is no readable Y4M clip.
  bool Open(const std::string& path, std::string* error);
  // The next frame scaled to a field of 720 x fieldHeight; false at the end
  // of the clip (error empty) or on damage (error set).
  bool NextField(int fieldHeight, YuvField* out, std::string* error);

 private:
  std::vector<std::uint8_t> data_;
  std::size_t at_ = 0;
  std::string path_;
  int width_ = 0, height_ = 0, chromaWidth_ = 0, chromaHeight_ = 0;
  int format_ = 0;  // AVPixelFormat
};

}  // namespace brantel::tool
