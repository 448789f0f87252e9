// CAVDecoder::DecodeSlicePlanar: one slice through its codec context, then
// (only when asked for or needed) deinterlacing, post-processing, conversion
// to 4:2:0 and rescaling into pictures the decoder owns.
#include <climits>

#include "ffmpeg/av_slice_state.h"
#include "panvex/av_decoder.h"
#include "panvex/panvex_mutex.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace brantel {

using pv_internals::AVSliceState;

namespace {

// The largest compressed slice accepted, and the largest picture side a
// rescale callback may ask for.
constexpr unsigned long kMaxSliceBytes = 64ul << 20;
constexpr int kMaxTargetSide = 16384;

// A picture being processed: planes and line sizes of format and size.
struct Current {
  const std::uint8_t* planes[3] = {};
  int strides[3] = {};
  int format = AV_PIX_FMT_NONE;
  int width = 0;
  int height = 0;

  void From(const AVFrame* frame) {
    for (int p = 0; p < 3; ++p) {
      planes[p] = frame->data[p];
      strides[p] = frame->linesize[p];
    }
    format = frame->format;
    width = frame->width;
    height = frame->height;
  }
};

// Sends the slice's bytes as one packet and keeps the newest frame that
// comes back in state.frame. 0 with a frame, -1 without one or on an error.
int DecodePacket(AVSliceState& state, const VideoSlice& slice) {
  if (!state.packet) state.packet = av_packet_alloc();
  if (!state.spare) state.spare = av_frame_alloc();
  if (!state.packet || !state.spare) return -1;
  AVCodecContext* context = state.context;
  AVPacket* packet = state.packet;
  // Not reference-counted: the codec library copies the bytes with the
  // zeroed padding it reads ahead into.
  packet->data = static_cast<std::uint8_t*>(slice.data);
  packet->size = static_cast<int>(slice.size);
  int result = avcodec_send_packet(context, packet);
  if (result == AVERROR(EAGAIN)) {
    // Pictures left from earlier packets are out of date: drop them.
    while (avcodec_receive_frame(context, state.spare) >= 0) av_frame_unref(state.spare);
    result = avcodec_send_packet(context, packet);
  }
  packet->data = nullptr;
  packet->size = 0;
  if (result < 0) return -1;
  bool got = false;
  while (avcodec_receive_frame(context, state.spare) >= 0) {
    av_frame_unref(state.frame);
    av_frame_move_ref(state.frame, state.spare);
    got = true;
  }
  return got ? 0 : -1;
}

int DestinationFormat(int source) {
  if (source == AV_PIX_FMT_YUV420P || source == AV_PIX_FMT_YUVJ420P) return source;
  if (source == AV_PIX_FMT_YUVJ422P) return AV_PIX_FMT_YUV420P;
  // Full-range sources stay full range; limited-range ones stay limited.
  switch (source) {
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUVJ420P;
    default: return AV_PIX_FMT_YUV420P;
  }
}

}  // namespace

int CAVDecoder::DecodeSlicePlanar(VideoSlice& slice, std::size_t index) {
  if (!EnsureSlices(index + 1)) return -1;
  slice.y = slice.u = slice.v = nullptr;
  slice.ySize = slice.uSize = slice.vSize = 0;
  slice.yStride = slice.uStride = slice.vStride = 0;
  slice.width = slice.height = 0;
  if (!slice.data || slice.size == 0) return 0;
  if (slice.size > kMaxSliceBytes) return -1;

  AVSliceState& state = *m_slices[index];
  if (!state.context || !state.frame) {
    PanvexMutexLock lock;
    if (!AllocateDecoder(state.context, state.frame)) return -1;
  }

  // Quantisers for post-processing come as side data of each frame, asked
  // for only while post-processing is on.
  if (m_quality != 0)
    state.context->export_side_data |= AV_CODEC_EXPORT_DATA_VIDEO_ENC_PARAMS;
  else
    state.context->export_side_data &= ~AV_CODEC_EXPORT_DATA_VIDEO_ENC_PARAMS;
  try {
    if (DecodePacket(state, slice) != 0) return -1;
  } catch (...) {
    return -1;
  }
  const AVFrame* frame = state.frame;
  if (frame->format == AV_PIX_FMT_NONE || !pv_internals::FrameIsReadable(frame)) return -1;
  slice.width = static_cast<unsigned long>(frame->width);
  slice.height = static_cast<unsigned long>(frame->height);

  Current current;
  current.From(frame);
  const bool deinterlace = (m_extra.flags & AV_DECODER_DEINTERLACE) != 0;
  const bool postProcess = m_quality != 0;
  if (postProcess || deinterlace || !pv_internals::IsPlanar420(frame->format) || m_rescale) {
    if (deinterlace) {
      // Only 4:2:0 frames can be deinterlaced; others stay as decoded.
      if (pv_internals::IsPlanar420(frame->format) &&
          pv_internals::EnsurePicture(state.deinterlaced, frame->format, frame->width, frame->height) &&
          state.deinterlacer.Run(current.planes, current.strides, frame->width, frame->height,
                                 state.deinterlaced.picture->data, state.deinterlaced.picture->linesize))
        current.From(state.deinterlaced.picture);
    }
    // The post-processing library works on planar YUV only.
    if (postProcess && m_mode && m_mode->mode && pv_internals::IsPlanarYuv(frame->format)) {
      if (!pv_internals::EnsurePicture(state.postProcessed, frame->format, frame->width, frame->height)) return -1;
      AVFrame* out = state.postProcessed.picture;
      if (!state.postProcessor.Run(frame, current.planes, current.strides, out->data, out->linesize, *m_mode))
        return -1;
      current.From(out);
    }

    int targetWidth = frame->width, targetHeight = frame->height;
    const bool rescale = m_rescale && m_rescale(&targetWidth, &targetHeight);
    if (rescale || !pv_internals::IsPlanar420(frame->format)) {
      if (targetWidth <= 0 || targetHeight <= 0 || targetWidth > kMaxTargetSide || targetHeight > kMaxTargetSide)
        return -1;
      const int destination = DestinationFormat(frame->format);
      if (!pv_internals::EnsurePicture(state.scaled, destination, targetWidth, targetHeight)) return -1;
      slice.width = static_cast<unsigned long>(targetWidth);
      slice.height = static_cast<unsigned long>(targetHeight);

      if (!m_scaler) m_scaler = std::make_unique<pv_internals::AVScaler>();
      pv_internals::AVScaler& scaler = *m_scaler;
      // The scaler keeps a full-range format as the limited-range layout
      // plus a range flag: the request it was built for is repeated in that
      // form so that it is found again (and keeps its range conversion)
      // rather than rebuilt for every picture.
      int sourceFormat = frame->format, destinationFormat = destination;
      const bool same = scaler.context && scaler.sourceFormat == sourceFormat &&
                        scaler.destinationFormat == destinationFormat && scaler.sourceWidth == frame->width &&
                        scaler.sourceHeight == frame->height && scaler.targetWidth == targetWidth &&
                        scaler.targetHeight == targetHeight;
      if (same) {
        sourceFormat = pv_internals::LimitedRangeFormat(sourceFormat);
        destinationFormat = pv_internals::LimitedRangeFormat(destinationFormat);
      } else {
        scaler.sourceFormat = sourceFormat;
        scaler.destinationFormat = destinationFormat;
        scaler.sourceWidth = frame->width;
        scaler.sourceHeight = frame->height;
        scaler.targetWidth = targetWidth;
        scaler.targetHeight = targetHeight;
      }
      scaler.context = sws_getCachedContext(scaler.context, frame->width, frame->height,
                                            static_cast<AVPixelFormat>(sourceFormat), targetWidth, targetHeight,
                                            static_cast<AVPixelFormat>(destinationFormat), SWS_FAST_BILINEAR, nullptr,
                                            nullptr, nullptr);
      if (!scaler.context) {
        scaler.sourceFormat = scaler.destinationFormat = -1;
        return -1;
      }
      AVFrame* out = state.scaled.picture;
      if (sws_scale(scaler.context, current.planes, current.strides, 0, frame->height, out->data, out->linesize) !=
          targetHeight)
        return -1;
      current.From(out);
    }
  }

  slice.y = const_cast<unsigned char*>(current.planes[0]);
  slice.u = const_cast<unsigned char*>(current.planes[1]);
  slice.v = const_cast<unsigned char*>(current.planes[2]);
  slice.yStride = static_cast<unsigned long>(current.strides[0]);
  slice.uStride = static_cast<unsigned long>(current.strides[1]);
  slice.vStride = static_cast<unsigned long>(current.strides[2]);
  const unsigned long chromaRows = (slice.height + 1) / 2;
  slice.ySize = slice.height * slice.yStride;
  slice.uSize = chromaRows * slice.uStride;
  slice.vSize = chromaRows * slice.vStride;
  return slice.y ? 0 : -1;
}

}  // namespace brantel
