/*
 * Wraps the post-processing library. AVPostProcessMode owns a mode made from the "default" filter
 * chain at a given quality, and PostProcessor owns a context and a quantiser table buffer. Run
 * rebuilds the context whenever the frame's width, height or chroma layout flag differs from the
 * ones it was made for. It then builds the quantiser table from the frame's encoding-parameter
 * side data and calls pp_postprocess. Release frees the context and clears its recorded size, and
 * the destructor calls Release.
 */
#include "ffmpeg/post_processor.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/video_enc_params.h>
#include <libpostproc/postprocess.h>
}

namespace brantel::pv_internals {

AVPostProcessMode::AVPostProcessMode(unsigned quality) {
  char name[] = "default";
  // mode stays null when the library cannot make it; Run then returns false, and the destructor
  // does not free it.
  mode = pp_get_mode_by_name_and_quality(name, static_cast<int>(quality));
}

AVPostProcessMode::~AVPostProcessMode() {
  if (mode) pp_free_mode(static_cast<pp_mode*>(mode));
}

PostProcessor::~PostProcessor() { Release(); }

void PostProcessor::Release() {
  if (m_context) pp_free_context(m_context);
  m_context = nullptr;
  // With m_context null, the next Run builds a new context whatever the recorded size.
  m_width = m_height = m_flags = 0;
}

namespace {

// Formats not listed, packed or planar, are treated as 4:2:0; the flag sets the chroma plane sizes
// the library assumes.
int ChromaLayoutFlag(int format) {
  switch (format) {
    case AV_PIX_FMT_YUYV422:
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_UYVY422: return PP_FORMAT_422;
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P: return PP_FORMAT_444;
    case AV_PIX_FMT_YUV411P:
    case AV_PIX_FMT_UYYVYY411: return PP_FORMAT_411;
    default: return PP_FORMAT_420;
  }
}

}  // namespace

const std::int8_t* PostProcessor::QuantiserTable(const AVFrame* frame, int& stride, bool& mpeg2Scale) {
  stride = 0;
  mpeg2Scale = false;
  const AVFrameSideData* side = av_frame_get_side_data(frame, AV_FRAME_DATA_VIDEO_ENC_PARAMS);
  // Side data shorter than the parameter header is ignored, so params is read only when the header
  // fits.
  if (!side || side->size < sizeof(AVVideoEncParams)) return nullptr;
  const auto* params = reinterpret_cast<const AVVideoEncParams*>(side->data);
  // Only MPEG-2-style and H.264 parameters are used; any other kind gives no table.
  if (params->type != AV_VIDEO_ENC_PARAMS_MPEG2 && params->type != AV_VIDEO_ENC_PARAMS_H264) return nullptr;
  // There is one entry per 16 x 16 macroblock, rounded up: 720 x 288 gives 45 x 18 = 810 entries,
  // each first set to the frame quantiser clamped to 0 to 127 so that it fits an int8.
  const int columns = (frame->width + 15) / 16, rows = (frame->height + 15) / 16;
  m_table.assign(static_cast<std::size_t>(columns) * rows, static_cast<std::int8_t>(std::clamp(params->qp, 0, 127)));
  // Blocks lie inside the side data the codec made; each one sets the
  // macroblocks it covers.
  if (params->nb_blocks > 0 && params->block_size > 0 &&
      params->blocks_offset + static_cast<std::size_t>(params->nb_blocks) * params->block_size <= side->size) {
    // Each block writes the frame quantiser plus its delta, clamped the same way, into the
    // macroblock that holds its top-left corner: src_x 40 and src_y 20 set column 2, row 1.
    for (unsigned i = 0; i < params->nb_blocks; ++i) {
      const AVVideoBlockParams* block = av_video_enc_params_block(const_cast<AVVideoEncParams*>(params), i);
      // Blocks at negative positions or outside the table are skipped, not clamped.
      if (block->src_x < 0 || block->src_y < 0) continue;
      const int x = block->src_x / 16, y = block->src_y / 16;
      if (x >= columns || y >= rows) continue;
      m_table[static_cast<std::size_t>(y) * columns + x] =
          static_cast<std::int8_t>(std::clamp(params->qp + block->delta_qp, 0, 127));
    }
  }
  // stride is the table's row length in entries; it stays 0 whenever no table is returned.
  stride = columns;
  // The MPEG-type codecs export their quantisers on the MPEG-2 scale (twice
  // the MPEG-4 values) and H.264 its own 0 to 51 scale: both are halved by
  // the library under its marker, as the codec library's quantiser types
  // other than 0 always were.
  mpeg2Scale = true;
  // The pointer addresses m_table and is valid until the next call rebuilds it.
  return m_table.data();
}

bool PostProcessor::Run(const AVFrame* frame, const std::uint8_t* const src[3], const int srcStride[3],
                        std::uint8_t* const dst[3], const int dstStride[3], const AVPostProcessMode& mode) {
  if (!mode.mode) return false;
  const int flags = ChromaLayoutFlag(frame->format);
  // A context belongs to the size and chroma flag it was made with, so any change frees it.
  if (m_context && (m_width != frame->width || m_height != frame->height || m_flags != flags)) Release();
  if (!m_context) {
    // PP_CPU_CAPS_AUTO lets the library choose its processor-specific routines at run time.
    m_context = pp_get_context(frame->width, frame->height, flags | PP_CPU_CAPS_AUTO);
    if (!m_context) return false;
    m_width = frame->width;
    m_height = frame->height;
    m_flags = flags;
  }
  int stride = 0;
  bool mpeg2Scale = false;
  const std::int8_t* table = QuantiserTable(frame, stride, mpeg2Scale);
  // PP_PICT_TYPE_QP2 marks the table as being on the MPEG-2 scale; the frame's picture type fills
  // the remaining bits.
  const int pictureType = frame->pict_type | (mpeg2Scale ? PP_PICT_TYPE_QP2 : 0);
  // table may be null with stride 0 when the frame carries no usable parameters.
  pp_postprocess(const_cast<const std::uint8_t**>(src), srcStride, const_cast<std::uint8_t**>(dst), dstStride,
                 frame->width, frame->height, table, stride, static_cast<pp_mode*>(mode.mode), m_context,
                 pictureType);
  return true;
}

}  // namespace brantel::pv_internals
