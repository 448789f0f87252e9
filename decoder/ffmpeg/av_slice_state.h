// What a CAVDecoder keeps per slice index: the codec context and frame, the
// pictures that processing writes, the post-processing context and the
// deinterlacer's previous fields. Also the decoder-wide scaler.
#pragma once

#include "ffmpeg/av_pictures.h"
#include "ffmpeg/field_deinterlacer.h"
#include "ffmpeg/post_processor.h"

struct SwsContext;
struct AVPacket;

namespace brantel::pv_internals {

struct AVSliceState {
  AVSliceState() = default;
  // Closes the context and frees everything with the named mutex held.
  ~AVSliceState();
  AVSliceState(const AVSliceState&) = delete;
  AVSliceState& operator=(const AVSliceState&) = delete;

  AVCodecContext* context = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;  // reused for every packet
  AVFrame* spare = nullptr;    // receives frames before they replace frame
  AVPictureWrapper deinterlaced;
  AVPictureWrapper postProcessed;
  AVPictureWrapper scaled;
  PostProcessor postProcessor;
  FieldDeinterlacer deinterlacer;
};

// The scaling library's context, rebuilt by the library only when its
// parameters change, and the request it was last made for.
struct AVScaler {
  ~AVScaler();
  SwsContext* context = nullptr;
  int sourceFormat = -1;
  int destinationFormat = -1;
  int sourceWidth = 0, sourceHeight = 0, targetWidth = 0, targetHeight = 0;
};

}  // namespace brantel::pv_internals
