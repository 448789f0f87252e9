#include "zephane/strata_frame.h"

namespace Zephane {

namespace {
const unsigned char* Bytes(const void* frame) { return static_cast<const unsigned char*>(frame); }
}  // namespace

bool isDeltaKeyframe(const void* frame) { return (Bytes(frame)[2] & kFlagKeyFrame) != 0; }

int GetDeltaFrameWidth(const void* frame) {
  switch (Bytes(frame)[2] & kWidthCodeMask) {
    case kWidthCode360:
      return 360;
    case kWidthCode176:
      return 176;
    case kWidthCode720:
      return 720;
    default:
      return 0;
  }
}

std::uint32_t GetFramesSinceKeyFrame(const void* frame) {
  const unsigned char* b = Bytes(frame);
  return static_cast<std::uint32_t>(b[16]) | static_cast<std::uint32_t>(b[17]) << 8 |
         static_cast<std::uint32_t>(b[18]) << 16 | static_cast<std::uint32_t>(b[19]) << 24;
}

unsigned WidthCodeFor(int imageWidth) {
  switch (imageWidth) {
    case 360:
      return kWidthCode360;
    case 176:
      return kWidthCode176;
    case 720:
      return kWidthCode720;
    default:
      return 0;
  }
}

// 441640 and 118184 hold the packed bands of a 720-wide field at half and
// quarter size (with the engine's scratch area). A width above 360 selects
// the full-size field, whose bands would not fit either: it gets the room of
// the full-size work buffer instead.
std::size_t CoefficientBufferBytes(int imageWidth) {
  if (imageWidth > 360) return 865000;
  return imageWidth > 176 ? 441640 : 118184;
}

std::size_t MaxFrameBytes(int imageWidth) {
  // The buffer holds more than one 16-bit slot per coded coefficient, and a
  // coefficient takes at most 32 bits; the rest covers header and segments.
  return 2 * CoefficientBufferBytes(imageWidth) + 1024;
}

}  // namespace Zephane
