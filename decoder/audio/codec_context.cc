/*
 * Helpers that free a codec context under the named mutex and give a context its own padded copy
 * of configuration bytes.
 */
#include "audio/codec_context.h"

#include <climits>
#include <cstring>

#include "panvex/panvex_mutex.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace brantel::pv_internals {

void FreeCodecContext(AVCodecContext*& context) {
  // A null context returns without taking the mutex.
  if (!context) return;
  PanvexMutexLock lock;
  avcodec_free_context(&context);
}

bool SetCodecConfiguration(AVCodecContext* context, const unsigned char* bytes, std::size_t size) {
  // Zero bytes leave any existing extradata in place.
  if (size == 0) return true;
  // Keeps size plus padding within the int extradata_size and the allocation size.
  if (size > INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE) return false;
  // The context frees its configuration with itself, so it gets its own copy.
  auto* copy = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!copy) return false;
  std::memcpy(copy, bytes, size);
  av_freep(&context->extradata);
  context->extradata = copy;
  context->extradata_size = static_cast<int>(size);
  return true;
}

}  // namespace brantel::pv_internals
