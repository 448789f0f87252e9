// Pictures for the text, resize and zoom commands: any picture file that
// picture_io reads, as one packed UYVY frame (both fields woven back).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brantel::tool {

struct UyvyFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of 2 * width bytes
};

// Reads a picture file as a 720 x 576 frame (720 x 486 with ntsc; other sizes
// are scaled by picture_io). False with a one-line message on failure.
bool ReadUyvyFrame(const std::string& path, bool ntsc, UyvyFrame* frame, std::string* error);

// Parses "WxH" with both sides in 2 .. 8192; false otherwise.
bool ParsePictureSize(const char* text, int* width, int* height);

}  // namespace brantel::tool
