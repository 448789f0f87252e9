/*
 * Wraps libavformat to read the compressed packets of one video stream. Open picks the stream and
 * records its codec name, size and extradata; Next then copies out each packet of that stream,
 * skipping the others, until the end. The demuxer owns the format context and one reused packet,
 * both released in the destructor.
 */
#include "decode_video_demuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace brantel::tool {

// Both libav calls take a pointer to the pointer and do nothing for a demuxer that was never
// opened.
VideoDemuxer::~VideoDemuxer() {
  av_packet_free(&packet_);
  avformat_close_input(&format_);
}

bool VideoDemuxer::Open(const std::string& path, std::string& error) {
  if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) {
    error = path + ": not a video file or stream that can be read";
    return false;
  }
  if (avformat_find_stream_info(format_, nullptr) < 0) {
    error = path + ": no stream information";
    return false;
  }
  // libavformat's best video stream; a negative result means there is none.
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream_ < 0) {
    error = path + ": no video stream";
    return false;
  }
  const AVCodecParameters* parameters = format_->streams[stream_]->codecpar;
  codecName_ = avcodec_get_name(parameters->codec_id);
  width_ = parameters->width;
  height_ = parameters->height;
  if (parameters->extradata && parameters->extradata_size > 0)
    configuration_.assign(parameters->extradata, parameters->extradata + parameters->extradata_size);
  packet_ = av_packet_alloc();
  if (!packet_) {
    error = "out of memory";
    return false;
  }
  return true;
}

bool VideoDemuxer::Next(std::vector<std::uint8_t>& frame) {
  // Next before a successful Open returns false without setting an error.
  if (!format_ || !packet_) return false;
  for (;;) {
    const int result = av_read_frame(format_, packet_);
    // The end of the file is no error: error_ stays empty.
    if (result == AVERROR_EOF) return false;
    if (result < 0) {
      char text[AV_ERROR_MAX_STRING_SIZE] = {};
      av_strerror(result, text, sizeof text);
      error_ = std::string("read error: ") + text;
      return false;
    }
    const bool ours = packet_->stream_index == stream_;
    if (ours) frame.assign(packet_->data, packet_->data + packet_->size);
    // The packet is unreferenced before returning so the single packet_ can be reused by the next
    // read.
    av_packet_unref(packet_);
    if (ours) return true;
  }
}

std::vector<std::vector<std::uint8_t>> ReadVideoFrames(const std::string& path, std::size_t limit) {
  std::vector<std::vector<std::uint8_t>> frames;
  VideoDemuxer demuxer;
  std::string error;
  // Open's message is dropped: an unreadable file gives an empty list, and a read error midway
  // keeps the frames read before it.
  if (!demuxer.Open(path, error)) return frames;
  std::vector<std::uint8_t> frame;
  while ((limit == 0 || frames.size() < limit) && demuxer.Next(frame)) frames.push_back(frame);
  return frames;
}

}  // namespace brantel::tool
