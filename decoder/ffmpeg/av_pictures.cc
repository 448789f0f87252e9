/*
 * Manages codec-library pictures kept in AVPictureWrapper records and inspects decoded frames.
 * EnsurePicture reuses a wrapper whose frame already has the requested format and size; otherwise
 * it frees the old frame and allocates a new AVFrame with its own buffers. FreePicture returns the
 * wrapper to its empty default. Both functions allocate or free while a PanvexMutexLock is held.
 * FrameIsReadable checks that each plane of a software frame fits, row by row, inside one of the
 * frame's reference-counted buffers, and the format helpers classify or map FFmpeg pixel format
 * numbers.
 */
#include "ffmpeg/av_pictures.h"

#include <cstdint>

#include "panvex/panvex_mutex.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace brantel::pv_internals {

bool EnsurePicture(AVPictureWrapper& picture, int format, int width, int height) {
  // Reuse requires a non-null frame as well as matching fields, so an empty wrapper whose fields
  // happen to match still goes on to allocate.
  if (picture.picture && picture.format == format && picture.width == width && picture.height == height) return true;
  FreePicture(picture);
  // The size is checked after freeing, so a rejected size leaves the wrapper empty;
  // av_image_check_size also rejects sizes whose plane arithmetic would overflow.
  if (width <= 0 || height <= 0 || av_image_check_size(width, height, 0, nullptr) < 0) return false;
  PanvexMutexLock lock;
  AVFrame* frame = av_frame_alloc();
  if (!frame) return false;
  frame->format = format;
  frame->width = width;
  frame->height = height;
  // Alignment 0 lets the library choose its default line alignment, so linesize may exceed width;
  // on failure the half-made frame is freed and the wrapper stays empty.
  if (av_frame_get_buffer(frame, 0) < 0) {
    av_frame_free(&frame);
    return false;
  }
  // The recorded format and size are what the next call compares against to decide on reuse.
  picture = {frame, format, width, height};
  return true;
}

void FreePicture(AVPictureWrapper& picture) {
  if (picture.picture) {
    PanvexMutexLock lock;
    av_frame_free(&picture.picture);
  }
  // The wrapper is reset even when it held no frame, so format goes back to -1 and the size to 0.
  picture = AVPictureWrapper{};
}

namespace {

// The buffer of the frame that holds address, or null.
const AVBufferRef* BufferHolding(const AVFrame* frame, const std::uint8_t* address) {
  // buf is a fixed array whose unused slots are null; extended_buf holds any buffers beyond it.
  for (const AVBufferRef* buffer : frame->buf)
    if (buffer && address >= buffer->data && address < buffer->data + buffer->size) return buffer;
  for (int i = 0; i < frame->nb_extended_buf; ++i) {
    const AVBufferRef* buffer = frame->extended_buf[i];
    if (buffer && address >= buffer->data && address < buffer->data + buffer->size) return buffer;
  }
  return nullptr;
}

}  // namespace

bool FrameIsReadable(const AVFrame* frame) {
  // Hardware frames are refused because their data pointers do not address pixel memory.
  if (!frame || frame->width <= 0 || frame->height <= 0 || !frame->data[0]) return false;
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
  if (!descriptor || (descriptor->flags & AV_PIX_FMT_FLAG_HWACCEL)) return false;
  const int planes = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(frame->format));
  if (planes <= 0) return false;
  for (int p = 0; p < planes; ++p) {
    // For YUV, planes 1 and 2 are chroma and have fewer rows: 4:2:0 at height 5 has log2_chroma_h
    // 1, so AV_CEIL_RSHIFT gives 3 rows; any plane after these uses the full height.
    const bool chroma = (p == 1 || p == 2) && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB);
    const int rows = chroma ? AV_CEIL_RSHIFT(frame->height, descriptor->log2_chroma_h) : frame->height;
    const int rowBytes = av_image_get_linesize(static_cast<AVPixelFormat>(frame->format), frame->width, p);
    const int stride = frame->linesize[p];
    if (!frame->data[p] || rowBytes <= 0 || stride < rowBytes) return false;
    const AVBufferRef* buffer = BufferHolding(frame, frame->data[p]);
    // A plane pointer that lies in none of the frame's buffers fails the test.
    if (!buffer) return false;
    const std::size_t available = static_cast<std::size_t>(buffer->data + buffer->size - frame->data[p]);
    // The last row needs only rowBytes, not a full stride: 3 rows at stride 64 with 50 bytes each
    // need 2 * 64 + 50 = 178 bytes.
    const std::size_t needed = static_cast<std::size_t>(rows - 1) * static_cast<std::size_t>(stride) + rowBytes;
    if (needed > available) return false;
  }
  return true;
}

// Each J format has the same layout as its counterpart and differs only in range; formats not
// listed pass through unchanged.
int LimitedRangeFormat(int format) {
  switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    default: return format;
  }
}

bool IsPlanarYuv(int format) {
  const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
  // Three components excludes gray and alpha formats; the 8-bit depth is tested on the first
  // component only.
  return descriptor && descriptor->nb_components == 3 && (descriptor->flags & AV_PIX_FMT_FLAG_PLANAR) &&
         !(descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_HWACCEL)) && descriptor->comp[0].depth == 8;
}

bool IsPlanar420(int format) { return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P; }

}  // namespace brantel::pv_internals
