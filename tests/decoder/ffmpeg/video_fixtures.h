// Fixture access for the video decoder tests: the clips of
// tests/fixtures/video, their reference MD5 sums, and the MD5 of decoded
// planes in the same packing as the ffmpeg command's framemd5 (rows without
// padding, Y then U then V).
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "decode_video_demuxer.h"
#include "panvex/video_slice.h"

extern "C" {
#include <libavutil/md5.h>
#include <libavutil/mem.h>
}

namespace brantel::video_test {

using Frame = std::vector<std::uint8_t>;

inline std::string FixturePath(const std::string& name) { return std::string(BRANTEL_VIDEO_FIXTURES) + "/" + name; }

inline std::vector<Frame> Frames(const std::string& name) { return tool::ReadVideoFrames(FixturePath(name)); }

inline std::vector<std::string> ReferenceSums(const std::string& name) {
  std::vector<std::string> sums;
  std::ifstream in(FixturePath(name));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) sums.push_back(line);
  return sums;
}

// MD5 of a 4:2:0 picture's planes: width x height luma, then
// ceil(width / 2) x ceil(height / 2) for each chroma plane.
inline std::string PlanesMd5(const unsigned char* const planes[3], const unsigned long strides[3], unsigned long width,
                             unsigned long height) {
  AVMD5* md5 = av_md5_alloc();
  av_md5_init(md5);
  for (int p = 0; p < 3; ++p) {
    const unsigned long w = p ? (width + 1) / 2 : width, h = p ? (height + 1) / 2 : height;
    for (unsigned long row = 0; row < h; ++row) av_md5_update(md5, planes[p] + row * strides[p], w);
  }
  std::uint8_t digest[16];
  av_md5_final(md5, digest);
  av_free(md5);
  char text[33];
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
  return text;
}

inline std::string SliceMd5(const VideoSlice& s) {
  const unsigned char* planes[3] = {s.y, s.u, s.v};
  const unsigned long strides[3] = {s.yStride, s.uStride, s.vStride};
  return PlanesMd5(planes, strides, s.width, s.height);
}

}  // namespace brantel::video_test
