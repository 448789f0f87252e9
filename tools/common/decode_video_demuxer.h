// Compressed video frames of a container file or elementary stream, read
// with libavformat one packet (one frame) at a time. Shared by the decode
// command and the video decoders' tests and benchmark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVPacket;

namespace brantel::tool {

class VideoDemuxer {
 public:
  VideoDemuxer() = default;
  ~VideoDemuxer();
  VideoDemuxer(const VideoDemuxer&) = delete;
  VideoDemuxer& operator=(const VideoDemuxer&) = delete;

  // Opens the file and chooses its first video stream. False, with a line
  // for people in error, when it is not a video file libavformat reads.
  bool Open(const std::string& path, std::string& error);

  // The next frame of the chosen stream; false at the end or on a read error
  // (error() then says which).
  bool Next(std::vector<std::uint8_t>& frame);

  // The stream's codec name ("h264", "mpeg4", "mjpeg", "wmv3", "h263" ...),
  // size as the container states it (0 when unknown), and configuration
  // bytes (extradata) when the container carries them.
  const std::string& codecName() const { return codecName_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& configuration() const { return configuration_; }
  const std::string& error() const { return error_; }

 private:
  AVFormatContext* format_ = nullptr;
  AVPacket* packet_ = nullptr;
  int stream_ = -1;
  std::string codecName_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> configuration_;
  std::string error_;
};

// Every frame of a file (at most limit frames, 0: all); empty when it cannot
// be read.
std::vector<std::vector<std::uint8_t>> ReadVideoFrames(const std::string& path, std::size_t limit = 0);

}  // namespace brantel::tool
