// Reading the committed fixtures (under $BRANTEL_SOURCE_DIR/tests/fixtures)
// and their reference checksums, for the JPEG 2000 and audio tests.
#pragma once

extern "C" {
#include <libavutil/md5.h>
}

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "whole_file.h"

namespace brantel::testing {

inline std::string FixturePath(const std::string& relative) {
  const char* root = std::getenv("BRANTEL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/fixtures/" + relative;
}

// The file's bytes; empty when it cannot be read.
inline std::vector<unsigned char> ReadFixture(const std::string& relative) {
  std::vector<unsigned char> bytes;
  tool::ReadWholeFile(FixturePath(relative), tool::kMaxFileBytes, &bytes);
  return bytes;
}

// "md5  name" lines of a reference file, by name.
inline std::map<std::string, std::string> ReadMd5List(const std::string& relative) {
  std::ifstream in(FixturePath(relative));
  std::map<std::string, std::string> sums;
  std::string md5, name;
  while (in >> md5 >> name) sums[name] = md5;
  return sums;
}

inline std::string Md5Hex(const void* data, std::size_t size) {
  unsigned char digest[16];
  av_md5_sum(digest, static_cast<const unsigned char*>(data), size);
  std::string hex;
  char byte[3];
  for (unsigned char d : digest) {
    std::snprintf(byte, sizeof byte, "%02x", d);
    hex += byte;
  }
  return hex;
}

}  // namespace brantel::testing
