// CWaveletDecoder: wavelet images (the engine's key stream) straight from the
// camera. With decompression on, the image is decoded to pixels where it
// lies; with it off, Decode hands out a copy of the image.
#pragma once

#include "panvex/not_planar_decoder.h"

namespace brantel {

class CWaveletDecoder : public CNotPlanarDecoder {
 public:
  CWaveletDecoder() = default;
  ~CWaveletDecoder() override;

  // flag: the line standard (true: 243-line fields, false: 288). extra: a
  // WAVELET_DECODER_EXTRA, or null to change only the flag.
  void SetParams(bool flag, void* extra) override;
  bool FirstTime() override;  // false: nothing to set up
  int InternalDecode(void* data, long size, void*& out, int& outSize) override;

  const WAVELET_DECODER_EXTRA& extra() const { return m_extra; }

 private:
  bool m_flag = false;
  WAVELET_DECODER_EXTRA m_extra{};
};

}  // namespace brantel
