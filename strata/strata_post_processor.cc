/*
 * Smooths successive pictures of width * height * 2 bytes over time, keeping seven versions of
 * each 16-byte chunk. The first Run copies the picture into all seven slots and leaves it
 * unchanged. Later Runs apply the kernel table's pixel filter, over all bytes or luma only, and
 * then advance ring_. Process and ProcessLuma share one history and one ring.
 */
#include "zephane/strata_post_processor.h"

#include <cstring>

#include "library.h"
#include "strata_kernels.h"

namespace Zephane {

namespace {
constexpr const char* kUnit = ".\\strata_post_processor.cpp";
}  // namespace

using namespace brantel::zephane;

// A non-positive size gives 0 bytes and no history, so Run always returns 0 and changes nothing.
CStrataPostProcessor::CStrataPostProcessor(int Width, int Height)
    : frameBytes_(Width > 0 && Height > 0 ? static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 2
                                          : 0) {
  ZEPHANE_ENTRY(kUnit, "CStrataPostProcessor Constructor");
  ZEPHANE_STAT(kUnit, "Width", Width);
  ZEPHANE_STAT(kUnit, "Height", Height);
  // Seven versions of every 16-byte chunk (a partial last chunk included).
  const std::size_t chunks = (frameBytes_ + kPixelChunkBytes - 1) / kPixelChunkBytes;
  // 720x288 gives 414720 bytes, 25920 chunks and 7 * 25920 * 16 history bytes.
  if (chunks > 0) history_ = CoefficientBuffer(chunks * kHistorySlots * kPixelChunkBytes);
  if (chunks > 0 && !history_.valid()) ZEPHANE_ERROR(kUnit, "CStrataPostProcessor: alloc history failed");
}

CStrataPostProcessor::~CStrataPostProcessor() = default;

int CStrataPostProcessor::Process(unsigned char* picture) { return Run(picture, false); }

int CStrataPostProcessor::ProcessLuma(unsigned char* picture) { return Run(picture, true); }

int CStrataPostProcessor::Run(unsigned char* picture, bool lumaOnly) {
  // Without SSE2 or without a history the pictures pass unchanged.
  if (!HasSse2() || !history_.valid() || !picture) return 0;
  // 100 bytes gives 6 whole chunks and a tail of 4.
  const std::size_t whole = frameBytes_ / kPixelChunkBytes;
  const std::size_t tail = frameBytes_ % kPixelChunkBytes;
  std::uint8_t* history = history_.data();
  if (firstFrame_) {
    for (std::size_t c = 0; c * kPixelChunkBytes < frameBytes_; ++c) {
      const std::size_t n = c < whole ? kPixelChunkBytes : tail;
      for (int s = 0; s < kHistorySlots; ++s)
        std::memcpy(history + (c * kHistorySlots + s) * kPixelChunkBytes, picture + c * kPixelChunkBytes, n);
    }
    firstFrame_ = false;
    return 0;
  }
  const StrataKernels& k = Kernels();
  auto filter = lumaOnly ? k.pixelFilterLuma : k.pixelFilter;
  filter(picture, history, whole, ring_);
  if (tail > 0) {
    // The last chunk through a padded copy; its history slots are whole.
    std::uint8_t chunk[kPixelChunkBytes] = {};
    std::memcpy(chunk, picture + whole * kPixelChunkBytes, tail);
    // The padding bytes enter the slot but are never copied back into the picture.
    filter(chunk, history + whole * kHistorySlots * kPixelChunkBytes, 1, ring_);
    std::memcpy(picture + whole * kPixelChunkBytes, chunk, tail);
  }
  // Advanced only after filtering; the first frame leaves it at its starting value.
  ring_ = (ring_ + 1) % kHistorySlots;
  return 0;
}

}  // namespace Zephane
