/*
 * Turns a compressed wavelet image into a Strata delta frame or key frame, keeping state from one
 * call to the next. The constructor sizes the current and reference coefficient buffers from the
 * width, and adds a seven-slot noise history when NoiseFilter is set. Encode partially
 * decompresses the input into current_ and collects its band spans. It then filters noise if a
 * history exists, and codes each band against ref_, which then holds what a decoder will rebuild.
 * Finally it recompresses current_ into DeltaFrame and writes the saved header, the quality, the
 * flags and the frame counter over it. Across calls, ref_, quant_, the noise ring and
 * frameCounter_ persist.
 */
#include "zephane/strata_encoder.h"

#include <algorithm>
#include <cstring>

#include "band_walk.h"
#include "coder_buffer.h"
#include "engine_pool.h"
#include "common/byte_reader.h"
#include "frame_bytes.h"
#include "library.h"
#include "strata_kernels.h"
#include "zephane/strata_frame.h"

namespace Zephane {

namespace {

constexpr const char* kUnit = ".\\strata_encoder.cpp";
// Returned when the input is too short, null, throws while decompressing or has bands that do not
// fit. kCompressFailed is returned only when recompression throws.
constexpr int kDamaged = -12;
constexpr int kCompressFailed = -14;

}  // namespace

using namespace brantel::zephane;

CStrataEncoder::CStrataEncoder(int ImageWidth, int ImageHeight, bool Ntsc, bool LumaOnly, bool NoiseFilter)
    : imageWidth_(ImageWidth), imageHeight_(ImageHeight), ntsc_(Ntsc), lumaOnly_(LumaOnly) {
  ZEPHANE_ENTRY(kUnit, "CStrataEncoder constructor");
  ZEPHANE_STAT(kUnit, "ImageWidth", ImageWidth);
  ZEPHANE_STAT(kUnit, "ImageHeight", ImageHeight);
  ZEPHANE_STAT(kUnit, "Ntsc", Ntsc);
  // Depends on the width alone: 360 gives 441640 bytes, 720 gives 865000.
  const std::size_t bytes = CoefficientBufferBytes(ImageWidth);
  ref_ = ZEPHANE_CODER_BUFFER(bytes, kUnit, "CStrataEncoder constructor: alloc RefBuffer");
  current_ = ZEPHANE_CODER_BUFFER(bytes, kUnit, "CStrataEncoder constructor: alloc CurrentBuffer");
  if (NoiseFilter) {
    // Holds kHistorySlots (7) copies of the coefficient area, so a width of 360 needs 7 * 441640
    // bytes.
    noise_ = CoefficientBuffer(kHistorySlots * bytes);
    // Construction goes on after a failed allocation; noise_.valid() is then false and Encode
    // skips filtering.
    if (!noise_.valid()) ZEPHANE_ERROR(kUnit, "CStrataEncoder constructor: alloc NoiseBuffer");
  }
}

// The buffers release themselves.
CStrataEncoder::~CStrataEncoder() = default;

// For example, 0 becomes 1 and 9 becomes 6. Bands whose level is below this value are coded at
// half precision.
void CStrataEncoder::SetQuality(int quality) { quality_ = std::clamp(quality, 1, 6); }

void CStrataEncoder::InitNoiseFilter() {
  // Each 16-byte group is 8 coefficients; copying it into all 7 slots makes the first filtered
  // frame average against this frame only.
  const std::size_t groups = current_.bytes() / 16;
  std::int16_t* x = current_.coefficients();
  std::int16_t* history = noise_.coefficients();
  for (std::size_t g = 0; g < groups; ++g)
    for (int s = 0; s < kHistorySlots; ++s)
      std::memcpy(history + (g * kHistorySlots + s) * kNoiseGroupValues, x + g * kNoiseGroupValues, 16);
  noiseRing_ = 0;
}

void CStrataEncoder::ApplyNoiseFilter() {
  // Neither filters nor advances the ring when HasSse2() is false.
  if (!HasSse2()) return;  // the filter runs on processors with SSE2 only
  Kernels().noiseFilter(current_.coefficients(), noise_.coefficients(), current_.bytes() / 16, noiseRing_);
  // Cycles 0..6 and back to 0, so each call overwrites the oldest slot.
  noiseRing_ = (noiseRing_ + 1) % kHistorySlots;
}

int CStrataEncoder::Encode(void* WaveletImage, int WaveletImageSize, void* DeltaFrame, int& DeltaFrameSize,
                           bool ForceKeyFrame) {
  ZEPHANE_ENTRY(kUnit, "CStrataEncoder::Encode");
  ZEPHANE_STAT(kUnit, "WaveletImage", WaveletImage);
  ZEPHANE_STAT(kUnit, "WaveletImageSize", WaveletImageSize);
  ZEPHANE_STAT(kUnit, "DeltaFrame", DeltaFrame);
  ZEPHANE_STAT(kUnit, "ForceKeyFrame", ForceKeyFrame);
  if (!WaveletImage || !DeltaFrame || WaveletImageSize < static_cast<int>(kStrataHeaderBytes)) {
    ZEPHANE_ERROR(kUnit, "WaveletImage shorter than its header");
    return kDamaged;
  }

  std::uint8_t header[kStrataHeaderBytes];
  // Saved before decompressing because it is written back at the start of the output.
  std::memcpy(header, WaveletImage, sizeof header);
  unsigned short quant[44] = {};
  unsigned char bandTable[kBandTableBytes] = {};
  unsigned short ioWidth = static_cast<unsigned short>(imageWidth_);
  unsigned short ioHeight = static_cast<unsigned short>(imageHeight_);
  int rc;
  try {
    // The field height is 243 lines for NTSC and 288 otherwise. An exception becomes kDamaged, and
    // a nonzero rc is returned unchanged.
    rc = PoolPartialDecompress(WaveletImage, static_cast<unsigned long>(WaveletImageSize), ntsc_ ? 243 : 288,
                               &ioWidth, &ioHeight, lumaOnly_, quant, bandTable, current_.data(), &workSize_, false);
  } catch (...) {
    ZEPHANE_ERROR(kUnit, "WaveletPartialDecompress failed!");
    return kDamaged;
  }
  if (rc != 0) {
    ZEPHANE_ERROR_CODE(kUnit, rc);
    return rc;
  }

  BandList bands;
  const bool bandsFit =
      CollectBands(bandTable, lumaOnly_, 0, BandWalk::kFineToLow, {imageWidth_, imageHeight_, current_.bytes()}, bands);
  // Impossible bands are refused for key frames before anything changes;
  // for delta frames the band table is trusted as far as the buffers allow.
  if (!bandsFit) {
    // Returns before ref_, quant_ or the noise history change.
    ZEPHANE_ERROR(kUnit, "WaveletPartialDecompress corrupted data!");
    return kDamaged;
  }

  unsigned flags = 0;
  // The quantisers are stored and flagged when any of the first kBandCount differ from the last
  // frame's, or on a forced key frame.
  if (!std::equal(quant, quant + kBandCount, quant_) || ForceKeyFrame) {
    std::copy(quant, quant + kBandCount, quant_);
    flags |= kFlagQuantisers;
  }
  if (ForceKeyFrame) flags |= kFlagKeyFrame;

  if (noise_.valid()) {
    // The first frame after construction only seeds the history.
    if (!noiseStarted_) {
      InitNoiseFilter();
      noiseStarted_ = true;
    } else {
      ApplyNoiseFilter();
    }
  }

  const StrataKernels& k = Kernels();
  std::int16_t* x = current_.coefficients();
  std::int16_t* r = ref_.coefficients();
  for (const BandSpan& b : bands) {
    // With quality 3, bands at levels 0, 1 and 2 are halved.
    const bool half = b.level < quality_;
    // Delta: with x=7, r=2 and half precision, d=2, x becomes 2 and r becomes 6. Key half: x
    // becomes 3 and r becomes 6. Key full: r copies x and x stays.
    if (!ForceKeyFrame) {
      (half ? k.encodeDeltaHalf : k.encodeDelta)(x + b.first, r + b.first, b.count);
    } else if (half) {
      k.encodeKeyHalf(x + b.first, r + b.first, b.count);
    } else {
      std::memcpy(r + b.first, x + b.first, b.count * sizeof(std::int16_t));
    }
  }

  unsigned long size = 0;
  try {
    // The quantisers are passed only when flagged, otherwise null; the seventh argument marks a
    // delta frame.
    rc = PoolPartialCompress(current_.data(), static_cast<unsigned short>(imageWidth_),
                             static_cast<unsigned short>(imageHeight_), DeltaFrame, &size, ntsc_, !ForceKeyFrame,
                             (flags & kFlagQuantisers) ? quant_ : nullptr, lumaOnly_);
  } catch (...) {
    ZEPHANE_ERROR(kUnit, "WaveletPartialCompress failed!");
    return kCompressFailed;
  }
  if (rc != 0) {
    ZEPHANE_ERROR_CODE(kUnit, rc);
    return rc;
  }
  DeltaFrameSize = static_cast<int>(size);
  ZEPHANE_STAT(kUnit, "DeltaFrameSize", DeltaFrameSize);

  auto* out = static_cast<std::uint8_t*>(DeltaFrame);
  std::memcpy(out, header, kStrataHeaderBytes);
  // Bytes 0-1 take the quality, bytes 2-3 the flags and bytes 16-19 the counter, all
  // little-endian, written over the restored header.
  brantel::StoreLe16(out, static_cast<std::uint16_t>(quality_));
  // Widths other than 360, 176 or 720 add code 0.
  flags |= WidthCodeFor(imageWidth_);
  if (lumaOnly_) flags |= kFlagLumaOnly;
  brantel::StoreLe16(out + 2, static_cast<std::uint16_t>(flags));
  // A key frame followed by two deltas gives 0, 1, 2.
  frameCounter_ = ForceKeyFrame ? 0 : frameCounter_ + 1;
  brantel::StoreLe32(out + 16, frameCounter_);
  return 0;
}

}  // namespace Zephane
