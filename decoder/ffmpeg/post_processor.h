// Post-processing (deblocking, deringing) of decoded pictures with FFmpeg's
// post-processing library: the mode chosen by a quality, and per slice a
// context for the picture's size and chroma layout and the picture's
// quantiser table, taken from the side data that the codec exports.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace brantel::pv_internals {

// The library's mode "default" at a quality (0 to 65535; 6 and above turn
// every filter of the chain on).
struct AVPostProcessMode {
  explicit AVPostProcessMode(unsigned quality);
  ~AVPostProcessMode();
  AVPostProcessMode(const AVPostProcessMode&) = delete;
  AVPostProcessMode& operator=(const AVPostProcessMode&) = delete;
  void* mode = nullptr;  // pp_mode*, null when it could not be made
};

class PostProcessor {
 public:
  PostProcessor() = default;
  ~PostProcessor();
  PostProcessor(const PostProcessor&) = delete;
  PostProcessor& operator=(const PostProcessor&) = delete;

  // Post-processes the decoded frame's picture src (planes and line sizes
  // of frame's format and size) into dst. The context follows the size and
  // chroma layout. False when no context can be made.
  bool Run(const AVFrame* frame, const std::uint8_t* const src[3], const int srcStride[3], std::uint8_t* const dst[3],
           const int dstStride[3], const AVPostProcessMode& mode);
  void Release();

 private:
  // The frame's quantisers, one per 16 x 16 macroblock; null when the codec
  // exported none (the library then assumes quantiser 1). qpType is the
  // exported quantiser type (0: none or VP9-like; the MPEG-2 scale
  // otherwise, as the library's marker expects).
  const std::int8_t* QuantiserTable(const AVFrame* frame, int& stride, bool& mpeg2Scale);

  void* m_context = nullptr;  // pp_context*
  int m_width = 0;
  int m_height = 0;
  int m_flags = 0;
  std::vector<std::int8_t> m_table;
};

}  // namespace brantel::pv_internals
