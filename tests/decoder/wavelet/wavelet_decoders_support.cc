/*
 * Builds the inputs of the wavelet decoder tests from the strata_test generators and works out the
 * expected results by calling the Zephane engine and a Zephane::CStrataDecoder directly, so the
 * decoders under test are checked against the library and not against themselves. ReferencePacked
 * turns the engine's strided rows into one tightly packed picture, and PlanarOf derives from that
 * picture the 4:2:0 planes the planar paths must produce.
 */
#include "wavelet_decoders_support.h"

#include <algorithm>

#include "strata_test_support.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"
#include "zephane/wavelet_access.h"

namespace wavelet_decoders_test {

Bytes WaveletImage(int frame, int fieldHeight) {
  strata_test::ImageSpec spec;
  spec.fieldHeight = fieldHeight;
  spec.targetWidth = 720;
  return strata_test::MakeWaveletImage(strata_test::MovingPattern, frame, spec);
}

std::vector<Bytes> StrataStream(int first, int count) {
  return strata_test::MakeStrataStream(strata_test::MovingPattern, first, count);
}

// WaveletDecompress is handed a private copy of the image and a buffer large enough for a 720 x
// 576 packed picture plus margin. It writes the produced size back into width and height, and a
// refusal returns an empty Packed.
Packed ReferencePacked(const Bytes& image, int fieldHeight, unsigned short width, unsigned short height) {
  Bytes in = image;
  Packed out;
  const unsigned requested = width;
  out.pixels.assign(720 * 576 * 2 + 4096, 0);
  if (!Zephane::WaveletDecompress(in.data(), in.size(), 720, static_cast<unsigned short>(fieldHeight),
                                  out.pixels.data(), &width, &height, false))
    return {};
  out.width = width;
  out.height = height;
  // Rows come at a stride of twice the wider of request and output.
  const std::size_t stride = 2 * std::size_t{std::max(requested, out.width)}, row = 2 * std::size_t{width};
  for (unsigned r = 1; r < height; ++r)
    std::copy_n(out.pixels.begin() + static_cast<long>(r * stride), row, out.pixels.begin() + static_cast<long>(r * row));
  out.pixels.resize(row * height);
  return out;
}

// One decoder takes all frames in order, so each delta frame builds on the ones before it. A frame
// the decoder rejects yields an empty image in its slot.
std::vector<Bytes> ReferenceStrataImages(const std::vector<Bytes>& frames, bool lineStandard) {
  Zephane::CStrataDecoder decoder(360, lineStandard ? 243 : 288, lineStandard);
  std::vector<Bytes> images;
  Bytes image(Zephane::MaxFrameBytes(360));
  for (Bytes frame : frames) {
    int size = 0;
    if (decoder.Decode(frame.data(), static_cast<int>(frame.size()), image.data(), size, 0) != 0) size = 0;
    images.emplace_back(image.begin(), image.begin() + size);
  }
  return images;
}

// In each U Y0 V Y1 group, px[1] is Y0 for even x and Y1 for odd x. Chroma comes only from even x
// on even rows, so odd heights round up, for example 243 rows giving 122 chroma rows.
Bytes PlanarOf(const Bytes& packed, unsigned width, unsigned height) {
  const unsigned cw = width / 2, ch = (height + 1) / 2;
  Bytes out(std::size_t{width} * height + 2 * std::size_t{cw} * ch);
  std::uint8_t* y = out.data();
  std::uint8_t* u = y + std::size_t{width} * height;
  std::uint8_t* v = u + std::size_t{cw} * ch;
  for (unsigned r = 0; r < height; ++r)
    for (unsigned x = 0; x < width; ++x) {
      const std::uint8_t* px = &packed[(std::size_t{r} * width + x) * 2];
      y[std::size_t{r} * width + x] = px[1];
      if (r % 2 == 0 && x % 2 == 0) {
        u[std::size_t{r / 2} * cw + x / 2] = px[0];
        v[std::size_t{r / 2} * cw + x / 2] = px[2];
      }
    }
  return out;
}

}  // namespace wavelet_decoders_test
