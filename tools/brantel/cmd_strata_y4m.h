// YUV4MPEG2 clips for the strata commands: reading every frame of a clip as
// a 720-wide field (scaled with libswscale), and writing packed 4:2:2
// pictures as a 4:2:2 clip.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Writes packed U Y0 V Y1 pictures as a C422 clip.
class Y4mWriter {
 public:
  explicit Y4mWriter(std::FILE* out) : out_(out) {}
  bool Write(const std::uint8_t* uyvy, int width, int height);

 private:
  std::FILE* out_;
  bool headerWritten_ = false;
  std::vector<std::uint8_t> planes_;
};

}  // namespace brantel::tool
