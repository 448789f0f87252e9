/*
 * Implements the inner decoder holder. Renew releases and remakes the library decoder through the
 * factory only when there is none or the line standard differs, so delta state lasts across frames
 * of one standard. Decode picks the write target with StrataImageTarget, runs the library decode
 * and checks the reported size against the largest image before handing it out.
 */
#include "panvex/strata_inner_decoder.h"

#include <climits>
#include <cstddef>

#include "wavelet_image_target.h"
#include "wavelet_libraries.h"

namespace brantel {

template <class Inner>
StrataInnerDecoder<Inner>::~StrataInnerDecoder() {
  pv_internals::DestroyStrataDecoder(m_decoder);
}

template <class Inner>
bool StrataInnerDecoder<Inner>::Renew(bool lineStandard) {
  // Keeping the existing decoder keeps its delta state from earlier frames.
  if (m_decoder && lineStandard == m_lineStandard) return false;
  pv_internals::DestroyStrataDecoder(m_decoder);
  m_decoder = nullptr;
  // The new standard is recorded even if creation fails; the next Renew then tries again, because
  // m_decoder is null.
  m_lineStandard = lineStandard;
  // Without the library, or when the decoder cannot be made, there stays no
  // inner decoder and every decode fails.
  m_decoder = m_make(360, lineStandard ? 243 : 288, lineStandard);
  return m_decoder != nullptr;
}

template <class Inner>
int StrataInnerDecoder<Inner>::Decode(void* data, long size, void*& out, int& outSize) {
  // The library decode takes an int size, so larger inputs are refused rather than truncated.
  if (!m_decoder || size <= 0 || size > INT_MAX) return -1;
  void* target = pv_internals::StrataImageTarget(out, outSize, m_staging);
  if (!target) return -1;
  int written = 0;
  if (pv_internals::DecodeStrataFrame(m_decoder, data, static_cast<int>(size), target, written) != 0) return -1;
  if (written < 0 || static_cast<std::size_t>(written) > pv_internals::kLargestStrataImageBytes) return -1;
  out = target;
  outSize = written;
  return 0;
}

// Member definitions live in this file, so only these two instantiations can be used elsewhere.
template class StrataInnerDecoder<Zephane::CStrataDecoder>;
template class StrataInnerDecoder<::CStrataDecoder>;

}  // namespace brantel
