// CStrataDecoder::Decode on a sequence of arbitrary frames, then
// ReverseDecode over the same frames from the last to the first. Input: one
// option byte, then frames, each a 16-bit little-endian length and its
// bytes (cut at the end of the input). Options:
//   bit 0  a 176-wide decoder (else 360)      bit 1  NTSC fields
//   bit 2  TargetWidth 176                    bit 3  write wavelet images (after the last
//                                             step of each direction: writing one is slow)
// Every frame sits in a buffer of exactly its length. Besides staying inside
// the frames and the image buffer, ReverseDecode must leave the caller's
// frame bytes as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/byte_reader.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"

namespace {

constexpr std::size_t kMaxFrames = 6;

std::vector<std::vector<std::uint8_t>> SplitFrames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::vector<std::uint8_t>> frames;
  std::size_t at = 0;
  while (at + 2 <= size && frames.size() < kMaxFrames) {
    std::size_t length = brantel::LoadLe16(data + at);
    at += 2;
    length = std::min(length, size - at);
    frames.emplace_back(data + at, data + at + length);
    at += length;
  }
  return frames;
}

// One decoder per picture size, reset for every input.
Zephane::CStrataDecoder& DecoderFor(int width, int height, bool ntsc) {
  static Zephane::CStrataDecoder decoders[4] = {{360, 288, false}, {360, 243, true}, {176, 144, false}, {176, 122, true}};
  Zephane::CStrataDecoder& d = decoders[(width == 176 ? 2 : 0) + (ntsc ? 1 : 0)];
  (void)height;
  d.Reset();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t options = data[0];
  const int width = (options & 1) ? 176 : 360;
  const bool ntsc = (options & 2) != 0;
  const int height = width == 360 ? (ntsc ? 243 : 288) : (ntsc ? 122 : 144);
  const int target = (options & 4) ? 176 : 0;
  const bool images = (options & 8) != 0;
  const auto frames = SplitFrames(data + 1, size - 1);

  Zephane::CStrataDecoder& decoder = DecoderFor(width, height, ntsc);
  const std::size_t capacity = Zephane::MaxFrameBytes(width);
  static std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(360));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool write = images && i + 1 == frames.size();
    std::vector<std::uint8_t> copy(frames[i]);
    int imageSize = -1;
    const int rc = decoder.Decode(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()),
                                  write ? image.data() : nullptr, imageSize, target);
    if (rc == 0 && write && (imageSize < 20 || static_cast<std::size_t>(imageSize) > capacity || imageSize % 4))
      std::abort();
    if (rc == 0 && !write && imageSize != -1) std::abort();
  }
  for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
    std::vector<std::uint8_t> copy(*f);
    int imageSize = -1;
    const bool write = images && f + 1 == frames.rend();
    const int rc = decoder.ReverseDecode(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()),
                                         write ? image.data() : nullptr, imageSize);
    if (copy != *f) std::abort();
    if (rc == 0 && write && (imageSize < 20 || static_cast<std::size_t>(imageSize) > capacity)) std::abort();
  }
  return 0;
}
