/*
 * Splits and builds the length-prefixed frame lists of the tool's stream files.
 */
#include "frame_list.h"

namespace brantel::tool {

bool ReadFrameList(const std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t minLength,
                   std::uint32_t maxLength, const std::string& path, FrameList* frames, std::string* error) {
  frames->clear();
  // Reads frames until the offset lands exactly on the end; e.g. 10 bytes holding length 6 and six
  // payload bytes give one frame and stop at 10.
  while (at < data.size()) {
    if (data.size() - at < 4) {
      *error = path + ": frame " + std::to_string(frames->size()) + " has a cut length field";
      return false;
    }
    const std::uint32_t length = static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                 static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                 static_cast<std::uint32_t>(data[at + 3]) << 24;
    at += 4;
    // Comparing with the bytes left, not at + length, keeps the check from overflowing.
    if (length < minLength || length > maxLength || length > data.size() - at) {
      *error = path + ": frame " + std::to_string(frames->size()) + " has a bad length " + std::to_string(length);
      return false;
    }
    frames->emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                         data.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  return true;
}

void WriteLittleEndian(std::ofstream& out, std::uint32_t v, int bytes) {
  char b[4];
  // E.g. v 0x01020304 with bytes 4 stores 04 03 02 01; bytes must be 1 to 4, the size of b.
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>(v >> (8 * i));
  out.write(b, bytes);
}

void WriteFrameList(std::ofstream& out, const FrameList& frames) {
  for (const auto& f : frames) {
    // Sizes are stored in 32 bits, the width ReadFrameList reads back.
    WriteLittleEndian(out, static_cast<std::uint32_t>(f.size()), 4);
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  }
}

}  // namespace brantel::tool
