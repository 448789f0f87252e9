/*
 * Hands Strata frames to an inner decoder built with CreateZephaneStrataDecoder. SetParams renews
 * it for the line standard, then copies the six-byte record from extra into the base class
 * parameters.
 */
#include "panvex/galdric_new_decoder.h"

#include <cstring>

#include "wavelet_libraries.h"

namespace brantel {

CGaldricNewDecoder::CGaldricNewDecoder() : m_inner(pv_internals::CreateZephaneStrataDecoder) {}

void CGaldricNewDecoder::SetParams(bool flag, void* extra) {
  // When Renew fails or extra is null, the stored record and base parameters stay as they were.
  if (!m_inner.Renew(flag) || !extra) return;
  std::memcpy(&m_extra, extra, sizeof m_extra);
  CNotPlanarDecoder::SetParams(m_extra.decompress, flag, m_extra.width, m_extra.height);
}

bool CGaldricNewDecoder::FirstTime() { return m_inner.empty(); }

int CGaldricNewDecoder::InternalDecode(void* data, long size, void*& out, int& outSize) {
  return m_inner.Decode(data, size, out, outSize);
}

}  // namespace brantel
