// CPanvex with the wavelet, old Galdric and new Galdric types fed arbitrary
// frames. Input: one option byte, then frames, each a 32-bit little-endian
// length and its bytes (cut at the end of the input). Options:
//   bits 0-1  type: 1 wavelet, 2 old Galdric, 3 new Galdric (0 counts as 1)
//   bit 2     decompress                 bit 3  243-line fields
//   bits 4-5  output width 720, 360, 176 or 88 (height 288, 288, 144, 72)
//   bit 6     planar decode (slot 6) instead of packed (slot 5)
//   bit 7     the caller's buffer holds exactly the requested picture (its
//             capacity given), else a large buffer without a limit
// Every frame sits in a buffer of exactly its length and the output buffer
// has exactly its stated size, so a read or write past either is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/byte_reader.h"
#include "panvex/not_planar_decoder.h"
#include "panvex/panvex.h"

namespace {

constexpr std::size_t kMaxFrames = 4;
// Room for the largest packed picture (720 x 576) and the largest wavelet
// image a Galdric decoder writes.
constexpr std::size_t kLargeBuffer = 2 * 441640 + 1024;

std::vector<std::vector<std::uint8_t>> SplitFrames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::vector<std::uint8_t>> frames;
  std::size_t at = 0;
  while (at + 4 <= size && frames.size() < kMaxFrames) {
    std::size_t length = brantel::LoadLe32(data + at);
    at += 4;
    if (length > size - at) length = size - at;
    // A frame no longer than the large buffer: copy mode with no limit
    // trusts the caller's buffer to hold it.
    if (length > kLargeBuffer) length = kLargeBuffer;
    frames.emplace_back(data + at, data + at + length);
    at += length;
  }
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t options = data[0];
  const int typeBits = options & 3;
  const auto type = static_cast<brantel::PanvexType>(typeBits == 0 ? 1 : typeBits);
  static const unsigned short kWidths[4] = {720, 360, 176, 88};
  static const unsigned short kHeights[4] = {288, 288, 144, 72};
  const int size4 = (options >> 4) & 3;
  brantel::NOTPLANAR_DECODER_EXTRA extra{(options & 4) != 0, kWidths[size4], kHeights[size4]};
  const bool lineStandard = (options & 8) != 0;
  const bool planar = (options & 64) != 0;
  const bool exact = (options & 128) != 0;

  brantel::CPanvex panvex(type);
  panvex.SetParams(lineStandard, &extra);
  const std::size_t outBytes = exact ? std::size_t{2} * extra.width * extra.height : kLargeBuffer;
  std::vector<std::uint8_t> out(outBytes);
  for (auto& frame : SplitFrames(data + 1, size - 1)) {
    if (planar) {
      unsigned char* planes[6];
      int sizes[6];
      unsigned long strides[6];
      if (panvex.DecodePlanar(frame.data(), static_cast<long>(frame.size()), nullptr, 0, planes, sizes, strides) == 0) {
        // Touch every byte the decoder says it produced.
        unsigned sum = 0;
        for (int p = 0; p < 3; ++p)
          for (int i = 0; i < sizes[p]; ++i) sum += planes[p][i];
        if (sum == 0xFFFFFFFFu) __builtin_trap();
      }
    } else {
      int outSize = exact ? static_cast<int>(out.size()) : 0;
      unsigned long second = 0;
      if (panvex.Decode(frame.data(), static_cast<long>(frame.size()), out.data(), outSize, second) == 0 &&
          (outSize < 0 || static_cast<std::size_t>(outSize) > out.size()))
        __builtin_trap();
    }
  }
  return 0;
}
