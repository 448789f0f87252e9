// Inputs and reference results for the wavelet-family decoder tests: wavelet
// images and Strata streams made from synthetic coefficient bands, and what
// the Strata library and the engine make of them when called directly.
#pragma once

#include <cstdint>
#include <vector>

namespace wavelet_decoders_test {

using Bytes = std::vector<std::uint8_t>;

// A 720-wide key stream of a 288-line (or 243-line) field, frame n of a
// moving pattern.
Bytes WaveletImage(int frame, int fieldHeight = 288);

// A Strata stream of 360 x 288 pictures: a key frame, then delta frames.
std::vector<Bytes> StrataStream(int first, int count);

// The engine's packed 4:2:2 decode through Zephane::WaveletDecompress, with
// the output size it reports; empty when the engine refuses the image.
struct Packed {
  Bytes pixels;
  unsigned width = 0, height = 0;
};
Packed ReferencePacked(const Bytes& image, int fieldHeight, unsigned short width, unsigned short height);

// The wavelet images a fresh Zephane::CStrataDecoder (360 wide, 288 or 243
// lines) makes of the frames, in order.
std::vector<Bytes> ReferenceStrataImages(const std::vector<Bytes>& frames, bool lineStandard = false);

// Planar 4:2:0 of a packed picture as the conversion kernel defines it: luma
// of every row, chroma of the even rows (Y, U, V back to back; chroma planes
// of (height + 1) / 2 rows).
Bytes PlanarOf(const Bytes& packed, unsigned width, unsigned height);

}  // namespace wavelet_decoders_test
