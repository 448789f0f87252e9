/*
 * Merges a run of strata delta frames into one output frame. Each input is partially decompressed
 * into coefficient bands, added into the accumulator `acc_`, and the sum is recompressed. `Code`
 * does a whole batch in one call. `StartSequence`, then `AddFrame`/`AddReverseFrame`, then
 * `EndSequence` build the same result one frame at a time. All paths share `acc_`, the per-frame
 * buffer `current_`, `running_` (present only while key-frame removal is on), `quant_`, the
 * gathered flags and `frameCounter_`, which is stamped as a little-endian word at byte 16 of each
 * output.
 */
#include "zephane/strata_transcoder.h"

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

constexpr const char* kUnit = ".\\strata_transcoder.cpp";
// Negative return codes of the public methods; 0 is success, and nonzero codes from the pool calls
// are passed through unchanged.
constexpr int kDamaged = -12;
constexpr int kCompressFailed = -14;
constexpr int kWidthMismatch = -21;
constexpr int kNoFrames = -31;
constexpr int kReverseWithRemoval = -101;

}  // namespace

using namespace brantel::zephane;

CStrataTranscoder::CStrataTranscoder(int ImageWidth, int ImageHeight, bool Ntsc, bool RemoveKeyFrames)
    : imageWidth_(ImageWidth), imageHeight_(ImageHeight), ntsc_(Ntsc), removeKeyFrames_(RemoveKeyFrames) {
  ZEPHANE_ENTRY(kUnit, "CStrataTranscoder constructor");
  ZEPHANE_STAT(kUnit, "ImageWidth", ImageWidth);
  ZEPHANE_STAT(kUnit, "ImageHeight", ImageHeight);
  ZEPHANE_STAT(kUnit, "Ntsc", Ntsc);
  ZEPHANE_STAT(kUnit, "RemoveKeyFrames", RemoveKeyFrames);
  // All buffers share one size derived from the width, so band offsets index each of them alike.
  const std::size_t bytes = CoefficientBufferBytes(ImageWidth);
  acc_ = ZEPHANE_CODER_BUFFER(bytes, kUnit, "RefBuffer alloc failed");
  current_ = ZEPHANE_CODER_BUFFER(bytes, kUnit, "CurrentBuffer alloc failed");
  if (RemoveKeyFrames) running_ = ZEPHANE_CODER_BUFFER(bytes, kUnit, "DiffBuffer alloc failed");
}

// The buffers release themselves.
CStrataTranscoder::~CStrataTranscoder() = default;

void CStrataTranscoder::SetKeyFrameRemoval(bool RemoveKeyFrames) {
  ZEPHANE_STAT(kUnit, "_RemoveKeyFrames", RemoveKeyFrames);
  // An unchanged setting returns early, so `running_` keeps its contents instead of being
  // reallocated.
  if (RemoveKeyFrames == removeKeyFrames_) return;
  if (RemoveKeyFrames) {
    // Sized from `acc_` so that `Accumulate` can walk both with the same band offsets.
    running_ = ZEPHANE_CODER_BUFFER(acc_.bytes(), kUnit, "DiffBuffer alloc failed");
  } else {
    running_.Release();
  }
  removeKeyFrames_ = RemoveKeyFrames;
}

// `ReadFrame` only ORs these flags in, so they must be cleared before each new output or they leak
// into the next one.
void CStrataTranscoder::ClearGathered() {
  anyLumaOnly_ = false;
  anyQuantisers_ = false;
  anyKey_ = false;
}

// A key frame restarts the count at 0 and every other frame adds one; key, delta, delta yields 0,
// 1, 2.
std::uint32_t CStrataTranscoder::NextCounter(bool keyFrame) {
  frameCounter_ = keyFrame ? 0 : frameCounter_ + 1;
  return frameCounter_;
}

// Header bytes 0–1 give the threshold and bytes 2–3 the flags, both little-endian; the width code
// must match `imageWidth_` before anything is decoded.
int CStrataTranscoder::ReadFrame(void* frame, int size, FrameInfo& info, BandList& bands) {
  if (!frame || size < static_cast<int>(kStrataHeaderBytes)) {
    ZEPHANE_ERROR(kUnit, "InputDeltaFrame shorter than its header");
    return kDamaged;
  }
  auto* bytes = static_cast<std::uint8_t*>(frame);
  info.threshold = static_cast<int>(brantel::LoadLe16(bytes));
  info.flags = brantel::LoadLe16(bytes + 2);
  if (!WidthCodeFits(info.flags, imageWidth_)) {
    ZEPHANE_ERROR_CODE(kUnit, static_cast<int>(info.flags));
    return kWidthMismatch;
  }
  // Only the last frame's threshold survives; `WriteFlagsAndCounter` writes it out.
  lastThreshold_ = info.threshold;
  anyLumaOnly_ |= (info.flags & kFlagLumaOnly) != 0;
  anyQuantisers_ |= (info.flags & kFlagQuantisers) != 0;
  const bool key = (info.flags & kFlagKeyFrame) != 0;
  anyKey_ |= key;
  ZEPHANE_STAT(kUnit, "ScaleLevelThreshold", info.threshold);

  const bool carriesQuant = (info.flags & kFlagQuantisers) != 0;
  // Quantisers go into `quant_` for `Compress` when the frame carries them; a key frame without
  // them decodes into throwaway scratch; otherwise no table is passed.
  unsigned short scratch[44] = {};
  unsigned short* quantOut = carriesQuant ? quant_ : key ? scratch : nullptr;
  unsigned char bandTable[kBandTableBytes] = {};
  unsigned short ioWidth = static_cast<unsigned short>(imageWidth_);
  unsigned short ioHeight = static_cast<unsigned short>(imageHeight_);
  int rc;
  {
    // The marker object lives only for the decompress call and is destroyed when this block ends,
    // before any result is checked.
    MarkerSwap marker(bytes);
    try {
      // The gathered `anyLumaOnly_` is passed, not this frame's own flag, and `!key` marks the
      // frame as a delta.
      rc = PoolPartialDecompress(frame, static_cast<unsigned long>(size), ntsc_ ? 243 : 288, &ioWidth, &ioHeight,
                                 anyLumaOnly_, quantOut, bandTable, current_.data(), &workSize_, !key);
    } catch (...) {
      rc = kDamaged;
    }
  }
  // On failure `bands` stays empty and the caller stops before accumulating.
  if (rc != 0) {
    ZEPHANE_ERROR_CODE(kUnit, rc);
    return rc;
  }
  // The band table filled by the decompressor becomes spans of `current_`, listed low to fine; a
  // table that does not fit the buffer is reported as damage.
  if (!CollectBands(bandTable, anyLumaOnly_, 0, BandWalk::kLowToFine, {imageWidth_, imageHeight_, current_.bytes()},
                    bands)) {
    ZEPHANE_ERROR(kUnit, "WaveletPartialDecompress corrupted data!");
    return kDamaged;
  }
  return 0;
}

// Only coefficients inside the listed bands change; all others keep their previous values.
void CStrataTranscoder::Accumulate(bool keyFrame, const BandList& bands) {
  const StrataKernels& k = Kernels();
  std::int16_t* a = acc_.coefficients();
  std::int16_t* s = running_.coefficients();
  const std::int16_t* d = current_.coefficients();
  // Without removal, a key frame wipes the sum, so the result counts only frames from the last key
  // frame on.
  if (!removeKeyFrames_ && keyFrame) acc_.Zero();  // the result starts at this key frame
  for (const BandSpan& b : bands) {
    if (!removeKeyFrames_)
      k.add(a + b.first, d + b.first, b.count);
    else if (keyFrame)
      k.addKeyDifference(a + b.first, s + b.first, d + b.first, b.count);
    else
      k.addToBoth(a + b.first, s + b.first, d + b.first, b.count);
  }
}

// `acc_` is encoded as a delta unless some input was a key frame; `quant_` is used only if some
// input carried quantisers; any exception becomes `kCompressFailed`, and `outputSize` is set only
// on success.
int CStrataTranscoder::Compress(void* output, int& outputSize) {
  unsigned long size = 0;
  int rc;
  try {
    rc = PoolPartialCompress(acc_.data(), static_cast<unsigned short>(imageWidth_),
                             static_cast<unsigned short>(imageHeight_), output, &size, ntsc_, !anyKey_,
                             anyQuantisers_ ? quant_ : nullptr, anyLumaOnly_);
  } catch (...) {
    rc = kCompressFailed;
  }
  if (rc != 0) {
    ZEPHANE_ERROR_CODE(kUnit, rc);
    return rc;
  }
  outputSize = static_cast<int>(size);
  return 0;
}

// Threshold, flags and counter are rewritten over whatever header the output already has; the
// width code is recomputed from `imageWidth_`.
void CStrataTranscoder::WriteFlagsAndCounter(std::uint8_t* output) {
  brantel::StoreLe16(output, static_cast<std::uint16_t>(lastThreshold_));
  unsigned flags = WidthCodeFor(imageWidth_);
  if (anyQuantisers_) flags |= kFlagQuantisers;
  if (anyKey_) flags |= kFlagKeyFrame;
  if (anyLumaOnly_) flags |= kFlagLumaOnly;
  brantel::StoreLe16(output + 2, static_cast<std::uint16_t>(flags));
  brantel::StoreLe32(output + 16, NextCounter(anyKey_));
}

int CStrataTranscoder::Code(int NumInputFrames, void** InputFrames, int* InputSizes, void* OutputFrame,
                            int& OutputSize) {
  ZEPHANE_ENTRY(kUnit, "CStrataTranscoder::Code");
  ZEPHANE_STAT(kUnit, "NumInputFrames", NumInputFrames);
  // Every input is checked for a full header before any output byte is touched.
  if (NumInputFrames < 1) return kNoFrames;
  if (!InputFrames || !InputSizes || !OutputFrame) return kDamaged;
  for (int i = 0; i < NumInputFrames; ++i)
    if (!InputFrames[i] || InputSizes[i] < static_cast<int>(kStrataHeaderBytes)) {
      ZEPHANE_ERROR(kUnit, "InputDeltaFrame shorter than its header");
      return kDamaged;
    }

  auto* out = static_cast<std::uint8_t*>(OutputFrame);
  // With one frame and no removal the input is already the result: it is copied as is, and only
  // the counter is restamped.
  if (NumInputFrames == 1 && !removeKeyFrames_) {
    std::memmove(out, InputFrames[0], static_cast<std::size_t>(InputSizes[0]));
    OutputSize = InputSizes[0];
    brantel::StoreLe32(out + 16, NextCounter(isDeltaKeyframe(out)));
    return 0;
  }

  // The first input's header is saved before the output is written, then laid over the compressed
  // frame's header.
  std::uint8_t firstHeader[kStrataHeaderBytes];
  std::memcpy(firstHeader, InputFrames[0], sizeof firstHeader);
  acc_.Zero();
  ClearGathered();
  bool lastWasKey = false;
  for (int i = 0; i < NumInputFrames; ++i) {
    FrameInfo info;
    BandList bands;
    const int rc = ReadFrame(InputFrames[i], InputSizes[i], info, bands);
    if (rc != 0) return rc;
    // Only the last frame's key flag is kept, and it is used only for the single-frame case below.
    lastWasKey = (info.flags & kFlagKeyFrame) != 0;
    Accumulate(lastWasKey, bands);
  }
  // With removal, the result is always a delta, whatever the inputs were.
  if (removeKeyFrames_) anyKey_ = false;  // the result is a delta frame

  // A single non-key frame with removal is copied instead of recompressed, although its bands were
  // still added into `acc_` and `running_`.
  if (NumInputFrames == 1 && removeKeyFrames_ && !lastWasKey) {
    std::memmove(out, InputFrames[0], static_cast<std::size_t>(InputSizes[0]));
    OutputSize = InputSizes[0];
  } else {
    const int rc = Compress(OutputFrame, OutputSize);
    if (rc != 0) return rc;
  }
  std::memcpy(out, firstHeader, kStrataHeaderBytes);
  WriteFlagsAndCounter(out);
  ZEPHANE_STAT(kUnit, "OutputDeltaSize", OutputSize);
  return 0;
}

int CStrataTranscoder::StartSequence(bool PassThrough) {
  ZEPHANE_ENTRY(kUnit, "CStrataTranscoder::StartSequence");
  passThrough_ = PassThrough;
  // Only pass-through without removal leaves `acc_` as it is, since that path never reads it.
  if (!(PassThrough && !removeKeyFrames_)) acc_.Zero();
  storedFrame_.clear();
  ClearGathered();
  return 0;
}

// Each call replaces the stored frame, so `EndSequence` returns only the latest one, with its
// counter at byte 16 renumbered; callers have already checked the header length.
void CStrataTranscoder::StorePassThrough(const void* frame, int size) {
  const auto* bytes = static_cast<const std::uint8_t*>(frame);
  storedFrame_.assign(bytes, bytes + size);
  brantel::StoreLe32(storedFrame_.data() + 16, NextCounter(isDeltaKeyframe(bytes)));
}

int CStrataTranscoder::AddFrame(void* InputDeltaFrame, int InputDeltaSize) {
  ZEPHANE_ENTRY(kUnit, "CStrataTranscoder::AddFrame");
  ZEPHANE_STAT(kUnit, "InputDeltaFrame", InputDeltaFrame);
  ZEPHANE_STAT(kUnit, "InputDeltaSize", InputDeltaSize);
  if (!InputDeltaFrame || InputDeltaSize < static_cast<int>(kStrataHeaderBytes)) {
    ZEPHANE_ERROR(kUnit, "InputDeltaFrame shorter than its header");
    return kDamaged;
  }
  if (passThrough_ && !removeKeyFrames_) {
    StorePassThrough(InputDeltaFrame, InputDeltaSize);
    return 0;
  }
  // This header supplies bytes 8 onward of the header written by `EndSequence`.
  std::memcpy(lastHeader_, InputDeltaFrame, kStrataHeaderBytes);
  FrameInfo info;
  BandList bands;
  const int rc = ReadFrame(InputDeltaFrame, InputDeltaSize, info, bands);
  if (rc != 0) return rc;
  Accumulate((info.flags & kFlagKeyFrame) != 0, bands);
  return 0;
}

int CStrataTranscoder::AddReverseFrame(void* InputDeltaFrame, int InputDeltaSize) {
  ZEPHANE_ENTRY(kUnit, "CStrataTranscoder::AddReverseFrame");
  ZEPHANE_STAT(kUnit, "InputDeltaFrame", InputDeltaFrame);
  ZEPHANE_STAT(kUnit, "InputDeltaSize", InputDeltaSize);
  // Reversal is refused while removal is on, so the pass-through check below needs no removal
  // test.
  if (removeKeyFrames_) return kReverseWithRemoval;
  if (!InputDeltaFrame || InputDeltaSize < static_cast<int>(kStrataHeaderBytes)) {
    ZEPHANE_ERROR(kUnit, "InputDeltaFrame shorter than its header");
    return kDamaged;
  }
  if (passThrough_) {
    StorePassThrough(InputDeltaFrame, InputDeltaSize);
    return 0;
  }
  std::memcpy(lastHeader_, InputDeltaFrame, kStrataHeaderBytes);
  FrameInfo info;
  BandList bands;
  const int rc = ReadFrame(InputDeltaFrame, InputDeltaSize, info, bands);
  if (rc != 0) return rc;
  // A reversed key frame replaces the whole sum; a delta is subtracted band by band.
  if (info.flags & kFlagKeyFrame) {
    std::memcpy(acc_.data(), current_.data(), acc_.bytes());
  } else {
    const StrataKernels& k = Kernels();
    for (const BandSpan& b : bands)
      k.subtract(acc_.coefficients() + b.first, current_.coefficients() + b.first, b.count);
  }
  return 0;
}

int CStrataTranscoder::EndSequence(void* OutputDeltaFrame, int& OutputDeltaSize) {
  ZEPHANE_ENTRY(kUnit, "CStrataTranscoder::EndSequence");
  ZEPHANE_STAT(kUnit, "OutputDeltaFrame", OutputDeltaFrame);
  if (!OutputDeltaFrame) return kDamaged;
  // Pass-through returns the last stored frame unchanged, or `kNoFrames` if none was added since
  // `StartSequence`.
  if (passThrough_ && !removeKeyFrames_) {
    if (storedFrame_.empty()) return kNoFrames;
    std::memcpy(OutputDeltaFrame, storedFrame_.data(), storedFrame_.size());
    OutputDeltaSize = static_cast<int>(storedFrame_.size());
    return 0;
  }
  if (removeKeyFrames_) anyKey_ = false;
  const int rc = Compress(OutputDeltaFrame, OutputDeltaSize);
  if (rc != 0) return rc;
  auto* out = static_cast<std::uint8_t*>(OutputDeltaFrame);
  // Header bytes 8 onward come from the last added frame and bytes 4–7 stay as compressed;
  // `WriteFlagsAndCounter` then overwrites bytes 0–3 and 16–19.
  std::memcpy(out + 8, lastHeader_ + 8, kStrataHeaderBytes - 8);
  WriteFlagsAndCounter(out);
  ZEPHANE_STAT(kUnit, "OutputDeltaSize", OutputDeltaSize);
  return 0;
}

}  // namespace Zephane
