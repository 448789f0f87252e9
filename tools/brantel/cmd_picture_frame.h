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

// The sides of the pictures these commands make (--size, WxH).
inline constexpr int kMinPictureSide = 2;
inline constexpr int kMaxPictureSide = 8192;

// Reads a picture file as a 720 x 576 frame (720 x 486 with ntsc; other sizes
// are scaled by picture_io). False with a one-line message on failure.
bool ReadUyvyFrame(const std::string& path, bool ntsc, UyvyFrame* frame, std::string* error);

}  // namespace brantel::tool
