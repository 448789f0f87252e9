/*
 * Hands Strata frames to an inner decoder built with CreateLegacyStrataDecoder. SetParams renews
 * it for the line standard, then copies the six-byte record from extra into the base class
 * parameters.
 */
#include "panvex/galdric_old_decoder.h"

#include <cstring>

#include "wavelet_libraries.h"

namespace brantel {

CGaldricOldDecoder::CGaldricOldDecoder() : m_inner(pv_internals::CreateLegacyStrataDecoder) {}

void CGaldricOldDecoder::SetParams(bool flag, void* extra) {
  // When Renew fails or extra is null, the stored record and base parameters stay unchanged.
  if (!m_inner.Renew(flag) || !extra) return;
  std::memcpy(&m_extra, extra, sizeof m_extra);
  CNotPlanarDecoder::SetParams(m_extra.decompress, flag, m_extra.width, m_extra.height);
}

bool CGaldricOldDecoder::FirstTime() { return m_inner.empty(); }

int CGaldricOldDecoder::InternalDecode(void* data, long size, void*& out, int& outSize) {
  return m_inner.Decode(data, size, out, outSize);
}

}  // namespace brantel
