// CGaldricNewDecoder: Strata frames (key and delta frames of wavelet
// coefficients) through the Zephane library's Zephane::CStrataDecoder, which
// rebuilds a wavelet image from each frame; the base class turns that into
// pixels. The inner decoder is made by SetParams and keeps the stream's
// delta state until the line standard changes.
#pragma once

#include "panvex/not_planar_decoder.h"
#include "panvex/strata_inner_decoder.h"

namespace Zephane {
class CStrataDecoder;
}

namespace brantel {

class CGaldricNewDecoder : public CNotPlanarDecoder {
 public:
  CGaldricNewDecoder();

  // flag: the line standard. With an inner decoder made for the same
  // standard nothing changes (extra is not looked at); otherwise a new inner
  // decoder for 360 x 243 or 360 x 288 replaces it, and extra (a
  // GALDRIC_DECODER_EXTRA) is applied when the inner decoder could be made.
  void SetParams(bool flag, void* extra) override;
  // True until SetParams has made the inner decoder (it stays true when the
  // Zephane library is missing).
  bool FirstTime() override;
  int InternalDecode(void* data, long size, void*& out, int& outSize) override;

  const GALDRIC_DECODER_EXTRA& extra() const { return m_extra; }

 private:
  StrataInnerDecoder<Zephane::CStrataDecoder> m_inner;
  GALDRIC_DECODER_EXTRA m_extra{};
};

}  // namespace brantel
