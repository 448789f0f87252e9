/*
 * Reads and writes Strata stream files. ReadStrataFile loads the whole file (capped at
 * kMaxFileBytes), checks the magic and passes the rest to ReadFrameList. ReadStrataStream adds
 * checks on the first frame. WriteStrataFile writes the magic and then the frames through
 * WriteFrameList, so a written file reads back through ReadStrataFile.
 */
#include "cmd_strata_container.h"

#include <cstring>
#include <fstream>

#include "frame_list.h"
#include "whole_file.h"
#include "zephane/strata_frame.h"

namespace brantel::tool {

bool ReadStrataFile(const std::string& path, StrataFrames* frames, std::string* error) {
  std::vector<std::uint8_t> data;
  if (!ReadWholeFile(path, kMaxFileBytes, &data, error)) return false;
  if (data.size() < sizeof kStrataMagic || std::memcmp(data.data(), kStrataMagic, sizeof kStrataMagic) != 0) {
    *error = path + ": not a Strata stream file (no BRSTRATA magic)";
    return false;
  }
  // The frame list starts right after the 8-byte magic.
  return ReadFrameList(data, sizeof kStrataMagic, 20, kStrataMaxFrameBytes, path, frames, error);
}

bool ReadStrataStream(const std::string& path, StrataFrames* frames, int* width, std::string* error) {
  if (!ReadStrataFile(path, frames, error)) return false;
  if (frames->empty()) {
    *error = path + ": no frames";
    return false;
  }
  *width = Zephane::GetDeltaFrameWidth(frames->front().data());
  if (*width != 360 && *width != 176) {
    *error = path + ": frame 0 has no 360 or 176 width code";
    return false;
  }
  return true;
}

bool WriteStrataFile(const std::string& path, const StrataFrames& frames, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    *error = "cannot create " + path;
    return false;
  }
  out.write(kStrataMagic, sizeof kStrataMagic);
  WriteFrameList(out, frames);
  // Closing first flushes the buffer, so a write that fails late is still caught by the check
  // below.
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace brantel::tool
