// The last steps of a full decode: the inverse transform of the decoded
// components and their conversion to packed U Y0 V Y1 pixels.
//
// The levels down to 1 are synthesised in the planes; the last stage runs
// one output row at a time so that its result never goes back to memory:
// at scale 0 each field row's level-0 horizontal synthesis goes to a row
// buffer and straight into the packer; with line doubling each pair of frame
// rows is synthesised from the field rows into row buffers and packed. The
// result is the same, byte for byte, as synthesising whole planes
// (InverseTransformComponent) and packing them (WritePackedPicture).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ondrel_core/geometry.h"
#include "ondrel_core/output.h"
#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

struct PictureRequest {
  bool lumaOnly = false;     // U and V are not decoded: their bytes are 128
  bool lineDoubling = false;  // the field's rows become twice as many frame rows
  int width = 0;             // output width (even, at most the scaled width)
  int rows = 0;              // output rows (twice the scaled height when doubling)
  uint8_t* dst = nullptr;
  ptrdiff_t dstStride = 0;   // bytes
};

// Bytes of scratch SynthesizePicture needs.
size_t PictureScratchBytes(const Geometry& geometry, bool lineDoubling);

// Synthesises the planes of the geometry (the Y plane only when lumaOnly)
// from the 42 quantisers and writes the picture. The planes hold the
// decoded bands in the Mallat layout and are overwritten; with lumaOnly the
// U and V planes are not read. scratch holds PictureScratchBytes().
void SynthesizePicture(const Geometry& geometry, int16_t* const planes[3], const uint16_t* quant,
                       const PictureRequest& request, void* scratch, const SynthesisKernels& synthesis,
                       const PictureOutput& output);

}  // namespace brantel::ondrel
