// The tool's Delta stream file (see cmd_delta.h).
#include <cstring>
#include <fstream>

#include "cmd_delta.h"
#include "common/byte_reader.h"
#include "frame_list.h"
#include "whole_file.h"

namespace brantel::tool {

namespace {

// 8 magic bytes plus 2 + 2 + 4 parameter bytes: 16 bytes before the first frame.
constexpr std::size_t kHeaderBytes = sizeof kDeltaMagic + 8;
constexpr std::uint32_t kMaxPeriod = 100000;

}  // namespace

bool IsDeltaPictureSize(int w, int h) {
  return (w == 720 && h == 288) || (w == 360 && h == 288) || (w == 176 && h == 144) || (w == 88 && h == 72);
}

// Reads the whole file, then checks the magic, the picture size and the period before reading
// frames. On a failure after the magic check, width and height may already hold the rejected
// values.
bool ReadDeltaFile(const std::string& path, DeltaFile* file, std::string* error) {
  std::vector<std::uint8_t> data;
  if (ReadWholeFile(path, kMaxFileBytes, &data) != FileRead::kDone) {
    *error = "cannot read " + path;
    return false;
  }
  if (data.size() < kHeaderBytes || std::memcmp(data.data(), kDeltaMagic, sizeof kDeltaMagic) != 0) {
    *error = path + ": not a Delta stream file (no BRDELTA1 magic)";
    return false;
  }
  const std::uint8_t* p = data.data() + sizeof kDeltaMagic;
  file->width = brantel::LoadLe16(p);
  file->height = brantel::LoadLe16(p + 2);
  const std::uint32_t period = brantel::LoadLe32(p + 4);
  // A period of 0 or above 100,000 is refused along with any size IsDeltaPictureSize rejects.
  if (!IsDeltaPictureSize(file->width, file->height) || period < 1 || period > kMaxPeriod) {
    *error = path + ": unsupported picture size or period in the file header";
    return false;
  }
  file->period = static_cast<int>(period);
  // The frame list starts right after the 16-byte header.
  return ReadFrameList(data, kHeaderBytes, 8, kDeltaMaxFrameBytes, path, &file->frames, error);
}

// The file is truncated if it exists. Success is checked after close so that errors on buffered
// writes are reported.
bool WriteDeltaFile(const std::string& path, const DeltaFile& file, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    *error = "cannot create " + path;
    return false;
  }
  out.write(kDeltaMagic, sizeof kDeltaMagic);
  WriteLittleEndian(out, static_cast<std::uint32_t>(file.width), 2);
  WriteLittleEndian(out, static_cast<std::uint32_t>(file.height), 2);
  WriteLittleEndian(out, static_cast<std::uint32_t>(file.period), 4);
  WriteFrameList(out, file.frames);
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace brantel::tool
