/*
 * Releases what a slice holds and the decoder-wide scaling context.
 */
#include "ffmpeg/av_slice_state.h"

#include "panvex/panvex_mutex.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace brantel::pv_internals {

AVSliceState::~AVSliceState() {
  FreePicture(deinterlaced);
  FreePicture(postProcessed);
  FreePicture(scaled);
  // FreePicture takes this lock itself, so the pictures are freed before the lock is taken here.
  PanvexMutexLock lock;
  avcodec_free_context(&context);
  av_frame_free(&frame);
  av_frame_free(&spare);
  av_packet_free(&packet);
  postProcessor.Release();
}

AVScaler::~AVScaler() { sws_freeContext(context); }

}  // namespace brantel::pv_internals
