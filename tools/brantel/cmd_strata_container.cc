#include "cmd_strata_container.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace brantel::tool {

bool ReadStrataFile(const std::string& path, StrataFrames* frames, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    *error = "cannot read " + path;
    return false;
  }
  if (data.size() < sizeof kStrataMagic || std::memcmp(data.data(), kStrataMagic, sizeof kStrataMagic) != 0) {
    *error = path + ": not a Strata stream file (no BRSTRATA magic)";
    return false;
  }
  frames->clear();
  std::size_t at = sizeof kStrataMagic;
  while (at < data.size()) {
    if (data.size() - at < 4) {
      *error = path + ": frame " + std::to_string(frames->size()) + " has a cut length field";
      return false;
    }
    const std::uint32_t length = static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                 static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                 static_cast<std::uint32_t>(data[at + 3]) << 24;
    at += 4;
    if (length < 20 || length > kStrataMaxFrameBytes || length > data.size() - at) {
      *error = path + ": frame " + std::to_string(frames->size()) + " has a bad length " + std::to_string(length);
      return false;
    }
    frames->emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                         data.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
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
  for (const auto& f : frames) {
    const std::uint32_t n = static_cast<std::uint32_t>(f.size());
    const char length[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                            static_cast<char>(n >> 24)};
    out.write(length, 4);
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
  }
  out.close();
  if (!out) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace brantel::tool
