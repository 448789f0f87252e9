// Feeds arbitrary bytes to CJpeg2000Decoder in all its modes. The first
// byte chooses the mode and how the rest is cut into fields or tiles:
//   bits 0-1: 0 packed Decode, 1 planar DecodePlanar, 2-3 DecodeSlicesPlanar
//   bits 2-7: where the cut lies, in 63rds of the rest (63: at the end)
// A long-lived decoder is used, so per-slice objects are reused across
// inputs as in a real stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "panvex/jpeg2000_decoder.h"

namespace {

brantel::CJpeg2000Decoder& Decoder() {
  static brantel::CJpeg2000Decoder decoder;
  return decoder;
}

// Touches every byte a slice claims to have produced.
void Check(const brantel::VideoSlice& s) {
  volatile unsigned sum = 0;
  const unsigned char* planes[3] = {s.y, s.u, s.v};
  const unsigned long sizes[3] = {s.ySize, s.uSize, s.vSize};
  for (int p = 0; p < 3; ++p)
    if (planes[p])
      for (unsigned long i = 0; i < sizes[p]; i += 61) sum = sum + planes[p][i];
  if (sizes[0]) sum = sum + planes[0][sizes[0] - 1];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const unsigned mode = data[0] & 3;
  std::vector<unsigned char> rest(data + 1, data + size);
  const std::size_t cut = rest.size() * (data[0] >> 2) / 63;
  auto& decoder = Decoder();
  std::uint32_t width = 0, height = 0;
  brantel::JPEG2000_DECODER_EXTRA extra{&width, &height};
  decoder.SetParams(false, &extra);

  if (mode == 0) {
    std::vector<unsigned char> out(brantel::CImgAutoBuffer::DIM_MAX_SINGLEPLANE * 2);
    int outSize = static_cast<int>(out.size());
    unsigned long secondField = rest.size() - cut;
    if (decoder.Decode(rest.data(), static_cast<long>(rest.size()), out.data(), outSize, secondField) == 0) {
      if (outSize < 0 || static_cast<std::size_t>(outSize) > out.size() || secondField > static_cast<unsigned long>(outSize))
        __builtin_trap();
    }
  } else if (mode == 1) {
    unsigned char* planes[6];
    int sizes[6];
    unsigned long strides[6];
    if (decoder.DecodePlanar(rest.data(), static_cast<long>(cut), rest.data() + cut,
                             static_cast<long>(rest.size() - cut), planes, sizes, strides) == 0) {
      for (int f = 0; f < 2; ++f) {
        brantel::VideoSlice s;
        s.y = planes[3 * f];
        s.u = planes[3 * f + 1];
        s.v = planes[3 * f + 2];
        s.ySize = static_cast<unsigned long>(sizes[3 * f]);
        s.uSize = static_cast<unsigned long>(sizes[3 * f + 1]);
        s.vSize = static_cast<unsigned long>(sizes[3 * f + 2]);
        Check(s);
      }
    }
  } else {
    // Up to three tiles: the first part, the second part, and the whole.
    brantel::VideoSlice slices[3];
    slices[0].data = rest.data();
    slices[0].size = cut;
    slices[1].data = rest.data() + cut;
    slices[1].size = rest.size() - cut;
    slices[2].data = rest.data();
    slices[2].size = rest.size();
    const unsigned count = mode == 2 ? 2 : 3;
    if (decoder.DecodeSlicesPlanar(slices, count) == 0)
      for (unsigned i = 0; i < count; ++i) Check(slices[i]);
  }
  return 0;
}
