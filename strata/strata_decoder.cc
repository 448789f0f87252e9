/*
 * Implements both decoding directions over shared steps. StartFrame checks the header and stores
 * the frame's scale level threshold. DecompressFrame has a pooled engine unpack the frame's coded
 * bands into current_. CollectBands turns the band table into coefficient spans, which the kernels
 * add to or subtract from ref_. Decode keeps quant_ current and pushes each quantiser set it
 * replaces onto replacedQuant_, which ReverseDecode pops. Both directions end in WriteImage, which
 * has the engine code ref_ as a wavelet image carrying the frame's header fields.
 */
#include "zephane/strata_decoder.h"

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

// The trace macros record this unit name with each line they log.
constexpr const char* kUnit = ".\\strata_decoder.cpp";
constexpr int kDamaged = -12;
constexpr int kWidthMismatch = -21;
constexpr int kCompressFailed = -14;
// Quantiser sets kept for stepping back over quantiser changes.
constexpr std::size_t kMaxReplacedQuant = 4096;

}  // namespace

using namespace brantel::zephane;

// Each buffer gets CoefficientBufferBytes(ImageWidth) zeroed bytes (441640 for 360, 118184 for
// 176), so a new decoder starts from the same all-zero reference as one after Reset.
CStrataDecoder::CStrataDecoder(int ImageWidth, int ImageHeight, bool Ntsc)
    : imageWidth_(ImageWidth), imageHeight_(ImageHeight), ntsc_(Ntsc) {
  ZEPHANE_ENTRY(kUnit, "CStrataDecoder constructor");
  ZEPHANE_STAT(kUnit, "ImageWidth", ImageWidth);
  ZEPHANE_STAT(kUnit, "ImageHeight", ImageHeight);
  ZEPHANE_STAT(kUnit, "Ntsc", Ntsc);
  const std::size_t bytes = CoefficientBufferBytes(ImageWidth);
  ref_ = ZEPHANE_CODER_BUFFER(bytes, kUnit, "RefBuffer alloc failed");
  current_ = ZEPHANE_CODER_BUFFER(bytes, kUnit, "CurrentBuffer alloc failed");
}

// The buffers release themselves.
CStrataDecoder::~CStrataDecoder() = default;

// frameCounter_ and scaleLevelThreshold_ are left as they are: the next key frame sets the counter
// to 0, and every frame brings its own threshold.
void CStrataDecoder::Reset() {
  ref_.Zero();
  current_.Zero();
  std::fill(std::begin(quant_), std::end(quant_), 0);
  replacedQuant_.clear();
}

int CStrataDecoder::Decode(void* DeltaFrame, int DeltaFrameSize, void* WaveletImage, int& WaveletImageSize,
                           int TargetWidth) {
  ZEPHANE_ENTRY(kUnit, "CStrataDecoder::Decode");
  return DecodeFrame(DeltaFrame, DeltaFrameSize, WaveletImage, WaveletImageSize, TargetWidth);
}

int CStrataDecoder::DecodeVat(void* DeltaFrame, int DeltaFrameSize, void* WaveletImage, int& WaveletImageSize,
                              int TargetWidth) {
  ZEPHANE_ENTRY(kUnit, "CStrataDecoder::Decode");
  return DecodeFrame(DeltaFrame, DeltaFrameSize, WaveletImage, WaveletImageSize, TargetWidth);
}

int CStrataDecoder::StartFrame(void* frame, int frameSize, void* waveletImage, std::optional<int> targetWidth,
                               FrameStart& start) {
  ZEPHANE_STAT(kUnit, "DeltaFrame", frame);
  ZEPHANE_STAT(kUnit, "DeltaFrameSize", frameSize);
  ZEPHANE_STAT(kUnit, "WaveletImage", waveletImage);
  if (targetWidth) ZEPHANE_STAT(kUnit, "TargetWidth", *targetWidth);
  // A null frame is treated like a short one, and no header byte is read from a frame under 20
  // bytes.
  if (!frame || frameSize < static_cast<int>(kStrataHeaderBytes)) {
    ZEPHANE_ERROR(kUnit, "DeltaFrame shorter than its header");
    return kDamaged;
  }
  start.bytes = static_cast<std::uint8_t*>(frame);
  const int threshold = static_cast<int>(brantel::LoadLe16(start.bytes));
  start.flags = brantel::LoadLe16(start.bytes + 2);
  // Checked before anything changes, so a frame for another size leaves the
  // decoder as it was.
  if (!WidthCodeFits(start.flags, imageWidth_)) {
    ZEPHANE_ERROR_CODE(kUnit, static_cast<int>(start.flags));
    return kWidthMismatch;
  }
  // Kept in the object, so both directions apply the level rule of the frame they are handling.
  scaleLevelThreshold_ = threshold;
  start.key = (start.flags & kFlagKeyFrame) != 0;
  start.lumaOnly = (start.flags & kFlagLumaOnly) != 0;
  // Quantisers: a key stream always carries all 42; a delta frame carries
  // them when flag bit 0 says so, and then only for the bands it codes.
  start.carriesQuant = (start.flags & kFlagQuantisers) != 0;
  ZEPHANE_STAT(kUnit, "ScaleLevelThreshold", scaleLevelThreshold_);
  return 0;
}

int CStrataDecoder::DecompressFrame(void* frame, int frameSize, const FrameStart& start, unsigned short* quantOut,
                                    unsigned char* bandTable) {
  // Handed to the engine by pointer, so these locals stand in for imageWidth_ and imageHeight_.
  unsigned short ioWidth = static_cast<unsigned short>(imageWidth_);
  unsigned short ioHeight = static_cast<unsigned short>(imageHeight_);
  int rc;
  try {
    // The line count is 243 or 288 by ntsc_; !start.key tells the engine to expect a delta stream
    // rather than a key stream. workSize_ is filled here and later bounds a key frame's undo in
    // ReverseDecode.
    rc = PoolPartialDecompress(frame, static_cast<unsigned long>(frameSize), ntsc_ ? 243 : 288, &ioWidth, &ioHeight,
                               start.lumaOnly, quantOut, bandTable, current_.data(), &workSize_, !start.key);
  } catch (...) {
    ZEPHANE_ERROR(kUnit, "WaveletPartialDecompress failed!");
    return kDamaged;
  }
  if (rc != 0) ZEPHANE_ERROR_CODE(kUnit, rc);
  return rc;
}

int CStrataDecoder::DecodeFrame(void* frame, int frameSize, void* waveletImage, int& waveletImageSize,
                                int targetWidth) {
  FrameStart start;
  if (const int rc = StartFrame(frame, frameSize, waveletImage, targetWidth, start)) return rc;
  const bool key = start.key, lumaOnly = start.lumaOnly, carriesQuant = start.carriesQuant;
  // Key, delta, delta gives 0, 1, 2, the counts that bytes 16 to 19 of those frames hold.
  frameCounter_ = key ? 0 : frameCounter_ + 1;

  // The engine reads the frame with its marker in bytes 0 to 3; the Strata fields from those bytes
  // are already in start.
  MarkerSwap marker(start.bytes);
  marker.KeepMarker();  // the frame keeps the engine marker after decoding

  unsigned short readQuant[44] = {};
  unsigned char bandTable[kBandTableBytes] = {};
  if (const int rc = DecompressFrame(frame, frameSize, start, key || carriesQuant ? readQuant : nullptr, bandTable))
    return rc;

  BandList bands;
  // Spans are listed lowest level first and bounded by current_'s byte size; a band table
  // CollectBands rejects makes the frame count as damaged.
  if (!CollectBands(bandTable, lumaOnly, 0, BandWalk::kLowToFine, {imageWidth_, imageHeight_, current_.bytes()},
                    bands)) {
    ZEPHANE_ERROR(kUnit, "WaveletPartialDecompress corrupted data!");
    return kDamaged;
  }

  if (key) {
    // A key frame without flag bit 0 keeps the earlier quantisers; the undo history starts over
    // either way.
    if (carriesQuant) std::copy(readQuant, readQuant + kBandCount, quant_);
    replacedQuant_.clear();
  } else if (carriesQuant) {
    // Only the bands the delta stream holds had their quantisers read.
    if (replacedQuant_.size() == kMaxReplacedQuant) replacedQuant_.erase(replacedQuant_.begin());
    replacedQuant_.emplace_back(quant_, quant_ + kBandCount);
    // A frame coding only bands 20 and 21 changes quant_[20] and quant_[21] alone.
    for (const BandSpan& b : bands) quant_[b.band] = readQuant[b.band];
  }

  // Key frame coefficients are absolute, so clearing first makes the additions below set the
  // reference to them.
  if (key) ref_.Zero();
  const StrataKernels& k = Kernels();
  std::int16_t* r = ref_.coefficients();
  const std::int16_t* d = current_.coefficients();
  // For a 176-wide target, bands 0 to 11 keep their old reference values and are written with
  // quantiser 0 below.
  const int minBand = targetWidth == 176 ? 12 : 0;
  for (const BandSpan& b : bands) {
    if (b.band < minBand) continue;  // a quarter-size picture leaves them out
    // Levels below the threshold were coded at half precision: with threshold 3, a level 2 band is
    // added doubled and a level 3 band as it is.
    if (b.level < scaleLevelThreshold_)
      k.addDoubled(r + b.first, d + b.first, b.count);
    else
      k.add(r + b.first, d + b.first, b.count);
  }

  // Without an output buffer the reference is still updated, so the next frame decodes from it.
  if (!waveletImage) return 0;
  std::uint8_t header[kStrataHeaderBytes];
  // Copied before writing because WaveletImage may be the frame itself, which WriteImage
  // overwrites.
  std::memcpy(header, start.bytes, sizeof header);
  unsigned short quant[44];
  // A copy, so the zeroing for quarter size leaves quant_ as it was for later full-size frames.
  std::copy(std::begin(quant_), std::end(quant_), quant);
  if (targetWidth == 176) std::fill(quant, quant + 12, 0);
  return WriteImage(header, waveletImage, waveletImageSize, quant);
}

int CStrataDecoder::WriteImage(const std::uint8_t* frameHeader, void* waveletImage, int& waveletImageSize,
                               const unsigned short* quant) {
  unsigned short q[44];
  // The engine takes a non-const array, so it works on this local copy.
  std::copy(quant, quant + 44, q);
  unsigned long size = 0;
  int rc;
  try {
    // size receives the length of the coded image.
    rc = PoolPartialCompress(ref_.data(), static_cast<unsigned short>(imageWidth_),
                             static_cast<unsigned short>(imageHeight_), waveletImage, &size, ntsc_, false, q, false);
  } catch (...) {
    ZEPHANE_ERROR(kUnit, "WaveletPartialCompress failed!");
    return kCompressFailed;
  }
  if (rc != 0) {
    ZEPHANE_ERROR_CODE(kUnit, rc);
    return rc;
  }
  waveletImageSize = static_cast<int>(size);
  // The image carries the frame's header bytes 4 to 19 as its user data.
  std::memcpy(waveletImage, frameHeader, kStrataHeaderBytes);
  // Sets the engine marker back over the Strata quality and flags just copied in.
  std::memset(waveletImage, 0xFF, 4);
  ZEPHANE_STAT(kUnit, "WaveletImageSize", waveletImageSize);
  return 0;
}

// frameCounter_ is not changed here. StartFrame reads this frame's own threshold, so levels are
// halved exactly as Decode doubled them.
int CStrataDecoder::ReverseDecode(void* DeltaFrame, int DeltaFrameSize, void* WaveletImage, int& WaveletImageSize) {
  ZEPHANE_ENTRY(kUnit, "CStrataDecoder::ReverseDecode");
  FrameStart start;
  if (const int rc = StartFrame(DeltaFrame, DeltaFrameSize, WaveletImage, std::nullopt, start)) return rc;
  const bool key = start.key, lumaOnly = start.lumaOnly, carriesQuant = start.carriesQuant;

  // Unless kept, the frame's bytes 0 to 3 are restored when this call returns, as its declaration
  // states.
  MarkerSwap marker(start.bytes);
  if (WaveletImage == DeltaFrame) marker.KeepMarker();  // overwritten by the image

  unsigned short readQuant[44] = {};
  unsigned char bandTable[kBandTableBytes] = {};
  if (const int rc =
          DecompressFrame(DeltaFrame, DeltaFrameSize, start, key || carriesQuant ? readQuant : nullptr, bandTable))
    return rc;

  const StrataKernels& k = Kernels();
  std::int16_t* r = ref_.coefficients();
  const std::int16_t* d = current_.coefficients();
  if (key) {
    // The engine's work size rounded up to 16 bytes and capped at the buffer: workSize_ 1000 gives
    // 1008 bytes, so 504 coefficients.
    const std::size_t bytesUsed = std::min<std::size_t>((workSize_ + 15) / 16 * 16, ref_.bytes() / 16 * 16);
    k.doubled(r, d, bytesUsed / 2);
  } else {
    BandList bands;
    if (!CollectBands(bandTable, lumaOnly, 0, BandWalk::kLowToFine, {imageWidth_, imageHeight_, current_.bytes()},
                      bands)) {
      ZEPHANE_ERROR(kUnit, "WaveletPartialDecompress corrupted data!");
      return kDamaged;
    }
    for (const BandSpan& b : bands) {
      // Mirrors Decode's additions band by band, with the same halved levels.
      if (b.level < scaleLevelThreshold_)
        k.subtractDoubled(r + b.first, d + b.first, b.count);
      else
        k.subtract(r + b.first, d + b.first, b.count);
    }
    // Stepping back over a frame that brought new quantisers gives the
    // earlier picture the quantisers it had.
    if (carriesQuant && !replacedQuant_.empty()) {
      std::copy(replacedQuant_.back().begin(), replacedQuant_.back().end(), quant_);
      replacedQuant_.pop_back();
    }
  }

  if (!WaveletImage) return 0;
  std::uint8_t header[kStrataHeaderBytes];
  std::memcpy(header, start.bytes, sizeof header);
  // Written with all of quant_: the reverse direction has no quarter-size target.
  return WriteImage(header, WaveletImage, WaveletImageSize, quant_);
}

}  // namespace Zephane
