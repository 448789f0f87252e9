// The full decode of a key stream into packed pixels (U Y0 V Y1), shared by
// the engine's WaveletDecompress and Quillet's conversions: the picture's
// geometry and its checks, then the header, the segments and the synthesis.
// The callers keep their own work area, quantisers and kernel tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ondrel_core/geometry.h"
#include "ondrel_core/output.h"
#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

enum class KeyPlanResult {
  kOk,
  kPictureTooSmall,  // output below 4, or the V low band region below 5
  kWorkAreaTooSmall,  // the planes and the scratch do not fit the work area
};

struct KeyPicturePlan {
  KeyPlanResult result = KeyPlanResult::kPictureTooSmall;
  Geometry geometry;
  ScaleChoice scale;
  bool lineDoubling = false;
  // Scratch the synthesis needs beyond the scratch area at the start of the
  // work area; it then goes after the planes instead (0: it fits there).
  size_t extraScratch = 0;

  // Output rows (twice the scaled height with line doubling).
  int rows() const { return lineDoubling ? 2 * scale.outHeight : scale.outHeight; }
};

// The geometry of decoding a width x height field for a target width (after
// MapRequestedWidth) into a work area of workAreaBytes.
KeyPicturePlan PlanKeyPicture(int width, int height, int targetWidth, bool lineDoubling, size_t workAreaBytes);

enum class KeyPictureResult {
  kOk,
  kBadHeader,      // nothing written
  kTooLittleData,  // less than half of the source bytes were used
};

struct KeyPictureRequest {
  const uint8_t* src = nullptr;
  size_t length = 0;
  bool lumaOnly = false;     // U and V are not read; their bytes are 128
  uint8_t* dst = nullptr;    // plan.rows() rows of plan.scale.outWidth pixels
  ptrdiff_t dstStride = 0;   // bytes from one output row to the next
  // With kTooLittleData the picture is written all the same (else nothing
  // is written: dst may be the source itself).
  bool writeShortStreams = false;
};

// Decodes the stream into the work area the plan was made for (its result
// kOk) and writes the picture. quant holds
// the 42 quantisers the synthesis uses: each one the stream carries replaces
// the one there.
KeyPictureResult DecodeKeyPicture(const KeyPicturePlan& plan, const KeyPictureRequest& request, uint8_t* workArea,
                                  uint16_t* quant, const SynthesisKernels& synthesis, const PictureOutput& output);

}  // namespace brantel::ondrel
