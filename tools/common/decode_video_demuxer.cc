#include "decode_video_demuxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace brantel::tool {

VideoDemuxer::~VideoDemuxer() {
  av_packet_free(&m_packet);
  avformat_close_input(&m_format);
}

bool VideoDemuxer::Open(const std::string& path, std::string& error) {
  if (avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) < 0) {
    error = path + ": not a video file or stream that can be read";
    return false;
  }
  if (avformat_find_stream_info(m_format, nullptr) < 0) {
    error = path + ": no stream information";
    return false;
  }
  m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (m_stream < 0) {
    error = path + ": no video stream";
    return false;
  }
  const AVCodecParameters* parameters = m_format->streams[m_stream]->codecpar;
  m_codecName = avcodec_get_name(parameters->codec_id);
  m_width = parameters->width;
  m_height = parameters->height;
  if (parameters->extradata && parameters->extradata_size > 0)
    m_configuration.assign(parameters->extradata, parameters->extradata + parameters->extradata_size);
  m_packet = av_packet_alloc();
  if (!m_packet) {
    error = "out of memory";
    return false;
  }
  return true;
}

bool VideoDemuxer::Next(std::vector<std::uint8_t>& frame) {
  if (!m_format || !m_packet) return false;
  for (;;) {
    const int result = av_read_frame(m_format, m_packet);
    if (result == AVERROR_EOF) return false;
    if (result < 0) {
      char text[AV_ERROR_MAX_STRING_SIZE] = {};
      av_strerror(result, text, sizeof text);
      m_error = std::string("read error: ") + text;
      return false;
    }
    const bool ours = m_packet->stream_index == m_stream;
    if (ours) frame.assign(m_packet->data, m_packet->data + m_packet->size);
    av_packet_unref(m_packet);
    if (ours) return true;
  }
}

std::vector<std::vector<std::uint8_t>> ReadVideoFrames(const std::string& path, std::size_t limit) {
  std::vector<std::vector<std::uint8_t>> frames;
  VideoDemuxer demuxer;
  std::string error;
  if (!demuxer.Open(path, error)) return frames;
  std::vector<std::uint8_t> frame;
  while ((limit == 0 || frames.size() < limit) && demuxer.Next(frame)) frames.push_back(frame);
  return frames;
}

}  // namespace brantel::tool
