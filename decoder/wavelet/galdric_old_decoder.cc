#include "panvex/galdric_old_decoder.h"

#include <climits>
#include <cstring>

#include "wavelet_image_target.h"
#include "wavelet_libraries.h"

namespace brantel {

CGaldricOldDecoder::~CGaldricOldDecoder() { wavelet::DestroyStrataDecoder(decoder_); }

void CGaldricOldDecoder::SetParams(bool flag, void* extra) {
  if (decoder_ && flag == decoderLineStandard_) return;
  wavelet::DestroyStrataDecoder(decoder_);
  decoder_ = nullptr;
  decoderLineStandard_ = flag;
  try {
    decoder_ = wavelet::CreateLegacyStrataDecoder(360, flag ? 243 : 288, flag);
  } catch (...) {
    // The older Strata library is missing or the decoder could not be
    // made: the decoder stays without one, and every decode fails.
    return;
  }
  if (!extra) return;
  std::memcpy(&extra_, extra, sizeof extra_);
  CNotPlanarDecoder::SetParams(extra_.decompress, flag, extra_.width, extra_.height);
}

bool CGaldricOldDecoder::FirstTime() { return decoder_ == nullptr; }

int CGaldricOldDecoder::InternalDecode(void* data, long size, void*& out, int& outSize) {
  if (!decoder_ || size <= 0 || size > INT_MAX) return -1;
  void* target = wavelet::StrataImageTarget(out, outSize, staging_);
  if (!target) return -1;
  int written = 0;
  if (wavelet::DecodeStrataFrame(decoder_, data, static_cast<int>(size), target, written) != 0) return -1;
  if (written < 0 || static_cast<std::size_t>(written) > wavelet::kLargestStrataImageBytes) return -1;
  out = target;
  outSize = written;
  return 0;
}

}  // namespace brantel
