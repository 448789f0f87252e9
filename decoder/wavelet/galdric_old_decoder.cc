#include "panvex/galdric_old_decoder.h"

#include <cstring>

#include "wavelet_libraries.h"

namespace brantel {

CGaldricOldDecoder::CGaldricOldDecoder() : inner_(pv_internals::CreateLegacyStrataDecoder) {}

void CGaldricOldDecoder::SetParams(bool flag, void* extra) {
  if (!inner_.Renew(flag) || !extra) return;
  std::memcpy(&extra_, extra, sizeof extra_);
  CNotPlanarDecoder::SetParams(extra_.decompress, flag, extra_.width, extra_.height);
}

bool CGaldricOldDecoder::FirstTime() { return inner_.empty(); }

int CGaldricOldDecoder::InternalDecode(void* data, long size, void*& out, int& outSize) {
  return inner_.Decode(data, size, out, outSize);
}

}  // namespace brantel
