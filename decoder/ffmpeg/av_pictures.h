// Codec-library pictures of the FFmpeg-backed decoders: allocation with the
// named mutex held, and the test that a decoded frame's planes are readable.
#pragma once

#include "panvex/av_decoder.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace brantel::pv_internals {

using AVPictureWrapper = CAVDecoder::AVPictureWrapper;

// Makes picture a picture of format and size, reusing it when it already is
// one and freeing it first when it is not. False when it cannot be
// allocated (picture is then empty).
bool EnsurePicture(AVPictureWrapper& picture, int format, int width, int height);
void FreePicture(AVPictureWrapper& picture);

// True when every plane that the frame's format has lies inside the buffers
// the frame holds, for all of its rows at its line size.
bool FrameIsReadable(const AVFrame* frame);

// The pixel format that the codec library's scaler treats as the same
// layout in limited range (the full-range "J" formats); others unchanged.
int LimitedRangeFormat(int format);

// True for 8-bit planar YUV formats of three planes (any chroma layout).
bool IsPlanarYuv(int format);

// True for the two 4:2:0 formats the decoders hand out unconverted.
bool IsPlanar420(int format);

}  // namespace brantel::pv_internals
