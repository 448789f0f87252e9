// The tool's Delta stream file (see cmd_delta.h).
#include <cstring>
#include <fstream>
#include <iterator>

#include "cmd_delta.h"

namespace brantel::tool {

namespace {

std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Store(std::ofstream& out, std::uint32_t v, int bytes) {
  char b[4];
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>(v >> (8 * i));
  out.write(b, bytes);
}

bool SupportedSize(int w, int h) {
  return (w == 720 && h == 288) || (w == 360 && h == 288) || (w == 176 && h == 144) || (w == 88 && h == 72);
}

constexpr std::size_t kHeaderBytes = sizeof kDeltaMagic + 8;
constexpr std::uint32_t kMaxPeriod = 100000;

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool ReadDeltaFile(const std::string& path, DeltaFile* file, std::string* error) {
  std::vector<std::uint8_t> data;
  if (!ReadWholeFile(path, &data)) {
    *error = "cannot read " + path;
    return false;
  }
  if (data.size() < kHeaderBytes || std::memcmp(data.data(), kDeltaMagic, sizeof kDeltaMagic) != 0) {
    *error = path + ": not a Delta stream file (no BRDELTA1 magic)";
    return false;
  }
  const std::uint8_t* p = data.data() + sizeof kDeltaMagic;
  file->width = p[0] | p[1] << 8;
  file->height = p[2] | p[3] << 8;
  const std::uint32_t period = Load32(p + 4);
  if (!SupportedSize(file->width, file->height) || period < 1 || period > kMaxPeriod) {
    *error = path + ": unsupported picture size or period in the file header";
    return false;
  }
  file->period = static_cast<int>(period);
  file->frames.clear();
  std::size_t at = kHeaderBytes;
  while (at < data.size()) {
    if (data.size() - at < 4) {
      *error = path + ": frame " + std::to_string(file->frames.size()) + " has a cut length field";
      return false;
    }
    const std::uint32_t length = Load32(&data[at]);
    at += 4;
    if (length < 8 || length > kDeltaMaxFrameBytes || length > data.size() - at) {
      *error = path + ": frame " + std::to_string(file->frames.size()) + " has a bad length " + std::to_string(length);
      return false;
    }
    file->frames.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                              data.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  return true;
}

bool WriteDeltaFile(const std::string& path, const DeltaFile& file, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    *error = "cannot create " + path;
    return false;
  }
  out.write(kDeltaMagic, sizeof kDeltaMagic);
  Store(out, static_cast<std::uint32_t>(file.width), 2);
  Store(out, static_cast<std::uint32_t>(file.height), 2);
  Store(out, static_cast<std::uint32_t>(file.period), 4);
  for (const auto& f : file.frames) {
    Store(out, static_cast<std::uint32_t>(f.size()), 4);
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
