// Zephane::CStrataEncoder: turns wavelet images (key streams) of one picture
// size into Strata frames: key frames on request, otherwise delta frames that
// code the change of the quantised coefficients since the previous frame.
// Bands of a level below the quality are coded at half precision; an optional
// temporal noise filter smooths each coefficient over its last seven values.
// The encoder keeps the same reference as a decoder fed the same frames.
//
// Results of Encode: 0 success; -12 the image could not be decoded into
// bands, has impossible bands, or is shorter than its header; -14 the frame
// could not be written; -1 no engine instance; other nonzero engine results
// are passed on. After a failure the next frame should be a key frame.
//
// DeltaFrame needs MaxFrameBytes(ImageWidth) bytes. One object serves one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zephane/coefficient_buffer.h"

namespace Zephane {

class CStrataEncoder {
 public:
  // ImageWidth 360 or 176 (720 works too, with full-size buffers);
  // Ntsc selects 243-line fields; LumaOnly codes luma bands only. Throws
  // EHFAllocMem when the coefficient buffers cannot be allocated; without room
  // for the noise history the noise filter is left off.
  CStrataEncoder(int ImageWidth, int ImageHeight, bool Ntsc, bool LumaOnly, bool NoiseFilter);
  virtual ~CStrataEncoder();
  CStrataEncoder(const CStrataEncoder&) = delete;
  CStrataEncoder& operator=(const CStrataEncoder&) = delete;

  // 1 (finest levels only at half precision) to 6; out-of-range values clamp.
  virtual void SetQuality(int quality);
  virtual int Encode(void* WaveletImage, int WaveletImageSize, void* DeltaFrame, int& DeltaFrameSize,
                     bool ForceKeyFrame);

  // Inspection (tests, tools).
  int quality() const { return quality_; }
  bool noiseFilterEnabled() const { return noise_.valid(); }
  const std::int16_t* reference() const { return ref_.coefficients(); }
  std::size_t bufferBytes() const { return ref_.bytes(); }
  std::uint32_t framesSinceKeyFrame() const { return frameCounter_; }

 private:
  void InitNoiseFilter();
  void ApplyNoiseFilter();

  int imageWidth_;
  int imageHeight_;
  bool ntsc_;
  bool lumaOnly_;
  CoefficientBuffer ref_;
  CoefficientBuffer current_;
  CoefficientBuffer noise_;  // 7 slots of 16 bytes per group of 8 coefficients
  int noiseRing_ = 0;
  bool noiseStarted_ = false;
  int quality_ = 6;
  unsigned short quant_[44] = {};  // 42 band quantisers last written (an 88-byte area)
  std::uint32_t frameCounter_ = 0;
  unsigned long workSize_ = 0;
};

}  // namespace Zephane
