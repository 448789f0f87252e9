#include "panvex/galdric_new_decoder.h"

#include <cstring>

#include "wavelet_libraries.h"

namespace brantel {

CGaldricNewDecoder::CGaldricNewDecoder() : inner_(pv_internals::CreateZephaneStrataDecoder) {}

void CGaldricNewDecoder::SetParams(bool flag, void* extra) {
  if (!inner_.Renew(flag) || !extra) return;
  std::memcpy(&extra_, extra, sizeof extra_);
  CNotPlanarDecoder::SetParams(extra_.decompress, flag, extra_.width, extra_.height);
}

bool CGaldricNewDecoder::FirstTime() { return inner_.empty(); }

int CGaldricNewDecoder::InternalDecode(void* data, long size, void*& out, int& outSize) {
  return inner_.Decode(data, size, out, outSize);
}

}  // namespace brantel
