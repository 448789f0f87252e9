// Zephane::CStrataDecoder: rebuilds wavelet images (key streams) from Strata
// frames. It keeps the reference, the quantised coefficients of the last
// picture in the engine's packed layout: a key frame replaces it, a delta
// frame adds its differences, ReverseDecode subtracts them again (stepping a
// player backwards). After each step the reference is coded as a complete
// wavelet image for WaveletDecompress.
//
// Results: 0 success; -21 the frame's width code does not fit the decoder;
// -12 the frame could not be decoded into bands (or is shorter than its
// header); -14 the wavelet image could not be written; -1 no engine instance;
// other nonzero engine results are passed on.
//
// Output buffers (waveletImage) need MaxFrameBytes(ImageWidth) bytes. One
// object serves one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "zephane/coefficient_buffer.h"

namespace Zephane {

class CStrataDecoder {
 public:
  // ImageWidth 360 (ImageHeight 288 or 243) or 176 (144 or 122); Ntsc selects
  // 243-line fields. Throws EHFAllocMem when the buffers cannot be allocated.
  CStrataDecoder(int ImageWidth, int ImageHeight, bool Ntsc);
  virtual ~CStrataDecoder();
  // The buffers belong to one object: copying would share them.
  CStrataDecoder(const CStrataDecoder&) = delete;
  CStrataDecoder& operator=(const CStrataDecoder&) = delete;

  // Applies the frame (frameSize bytes; its bytes 0 to 3 read 0xFFFFFFFF
  // afterwards) to the reference and, unless WaveletImage is null, writes the
  // reference as a wavelet image there and its length into WaveletImageSize.
  // TargetWidth 176 leaves bands 0 to 11 out (a quarter-size picture).
  virtual int Decode(void* DeltaFrame, int DeltaFrameSize, void* WaveletImage, int& WaveletImageSize,
                     int TargetWidth);
  // The same as Decode.
  virtual int DecodeVat(void* DeltaFrame, int DeltaFrameSize, void* WaveletImage, int& WaveletImageSize,
                        int TargetWidth);
  // Takes back the frame that led to the current reference (the frame's
  // bytes 0 to 3 are restored afterwards) and writes the picture before it.
  virtual int ReverseDecode(void* DeltaFrame, int DeltaFrameSize, void* WaveletImage, int& WaveletImageSize);
  // Back to the empty state (all coefficients and quantisers zero); the next
  // frame should be a key frame.
  virtual void Reset();

  // Inspection (tests, tools): the reference in the packed layout.
  const std::int16_t* reference() const { return ref_.coefficients(); }
  std::size_t bufferBytes() const { return ref_.bytes(); }
  std::uint32_t framesSinceKeyFrame() const { return frameCounter_; }
  const unsigned short* quantisers() const { return quant_; }

 private:
  // The header fields of a frame whose length and width code were checked.
  struct FrameStart {
    std::uint8_t* bytes;
    unsigned flags;
    bool key;
    bool lumaOnly;
    bool carriesQuant;
  };

  int DecodeFrame(void* frame, int frameSize, void* waveletImage, int& waveletImageSize, int targetWidth);
  // What both directions do first: traces the call (the target width when
  // given), checks the frame's length and width code and takes its scale
  // level threshold. 0, or the result to return.
  int StartFrame(void* frame, int frameSize, void* waveletImage, std::optional<int> targetWidth, FrameStart& start);
  // The engine's partial decompress of the frame into the current buffer,
  // with the band table and (when quantOut is given) the quantisers. 0, or
  // the result to return.
  int DecompressFrame(void* frame, int frameSize, const FrameStart& start, unsigned short* quantOut,
                      unsigned char* bandTable);
  int WriteImage(const std::uint8_t* frameHeader, void* waveletImage, int& waveletImageSize,
                 const unsigned short* quant);

  int imageWidth_;
  int imageHeight_;
  bool ntsc_;
  CoefficientBuffer ref_;
  CoefficientBuffer current_;
  unsigned long workSize_ = 0;
  std::uint32_t frameCounter_ = 0;
  int scaleLevelThreshold_ = 0;
  unsigned short quant_[44] = {};  // 42 band quantisers (an 88-byte area)
  // Quantiser sets replaced by delta frames since the last key frame, so
  // that ReverseDecode can give the earlier picture its own quantisers.
  std::vector<std::vector<unsigned short>> replacedQuant_;
};

}  // namespace Zephane
