// Zephane::CStrataTranscoder: merges consecutive Strata frames into one frame
// that takes a decoder from the state before the first to the state after the
// last (thinning a recording out for fast playback), optionally turning key
// frames into delta frames, and can merge a stretch backwards.
//
// Use one Code call per merged group, or StartSequence, AddFrame (or
// AddReverseFrame) for each frame, EndSequence. Results: 0 success; -31 Code
// with fewer than one frame; -21 a frame's width code does not fit; -12 a
// frame shorter than its header or one that cannot be decoded; -101
// AddReverseFrame while key frame removal is on; -1 no engine instance;
// other nonzero engine results are passed on. After a failure, restart the
// sequence with StartSequence.
//
// Output buffers need MaxFrameBytes(ImageWidth) bytes (Code with one frame
// and no key frame removal copies that frame: its size). One object serves
// one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "zephane/coefficient_buffer.h"

namespace brantel::zephane {
struct BandList;
}

namespace Zephane {

class CStrataTranscoder {
 public:
  // Throws EHFAllocMem when the buffers cannot be allocated.
  CStrataTranscoder(int ImageWidth, int ImageHeight, bool Ntsc, bool RemoveKeyFrames);
  virtual ~CStrataTranscoder();
  CStrataTranscoder(const CStrataTranscoder&) = delete;
  CStrataTranscoder& operator=(const CStrataTranscoder&) = delete;

  // Turning removal on allocates the running picture (EHFAllocMem on failure).
  virtual void SetKeyFrameRemoval(bool RemoveKeyFrames);

  virtual int Code(int NumInputFrames, void** InputFrames, int* InputSizes, void* OutputFrame, int& OutputSize);
  virtual int StartSequence(bool PassThrough);
  virtual int AddFrame(void* InputDeltaFrame, int InputDeltaSize);
  virtual int AddReverseFrame(void* InputDeltaFrame, int InputDeltaSize);
  virtual int EndSequence(void* OutputDeltaFrame, int& OutputDeltaSize);

  bool keyFrameRemoval() const { return removeKeyFrames_; }
  std::uint32_t framesSinceKeyFrame() const { return frameCounter_; }

 private:
  struct FrameInfo {
    int threshold = 0;
    unsigned flags = 0;
  };
  // Checks and decodes one input frame into the work buffer and lists its bands.
  int ReadFrame(void* frame, int size, FrameInfo& info, brantel::zephane::BandList& bands);
  void Accumulate(bool keyFrame, const brantel::zephane::BandList& bands);
  int Compress(void* output, int& outputSize);
  // Header bytes 0 to 3 and 16 to 19 of a produced frame.
  void WriteFlagsAndCounter(std::uint8_t* output);
  void ClearGathered();
  void StorePassThrough(const void* frame, int size);
  std::uint32_t NextCounter(bool keyFrame);

  int imageWidth_;
  int imageHeight_;
  bool ntsc_;
  bool removeKeyFrames_;
  bool passThrough_ = false;
  CoefficientBuffer acc_;
  CoefficientBuffer current_;
  CoefficientBuffer running_;  // present while key frame removal is on
  unsigned long workSize_ = 0;
  int lastThreshold_ = 0;
  bool anyLumaOnly_ = false;
  bool anyQuantisers_ = false;
  bool anyKey_ = false;
  unsigned short quant_[44] = {};
  std::uint8_t lastHeader_[20] = {};  // header bytes of the last frame added (8 to 19 used)
  std::vector<std::uint8_t> storedFrame_;  // pass-through mode
  std::uint32_t frameCounter_ = 0;
};

}  // namespace Zephane
