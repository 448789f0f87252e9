// The inner Strata decoder that a Galdric decoder owns (an object of the
// Zephane library or of the older Strata library): made for a line standard
// on request, kept with its delta state until the standard changes, and
// asked to rebuild a wavelet image from each frame.
#pragma once

#include <memory>

namespace brantel {

template <class Inner>
class StrataInnerDecoder {
 public:
  // Makes a new inner decoder for 360 x 243 or 360 x 288; null when the
  // library is missing or the decoder cannot be made.
  using Factory = Inner* (*)(int width, int height, bool lineStandard);

  explicit StrataInnerDecoder(Factory make) : m_make(make) {}
  ~StrataInnerDecoder();
  StrataInnerDecoder(const StrataInnerDecoder&) = delete;
  StrataInnerDecoder& operator=(const StrataInnerDecoder&) = delete;

  // With an inner decoder made for this line standard nothing changes and
  // the result is false. Otherwise the old one is dropped and a new one made;
  // true when that succeeded (a missing library leaves none: false).
  bool Renew(bool lineStandard);
  bool empty() const { return m_decoder == nullptr; }

  // Rebuilds the wavelet image of one frame into the caller's buffer (out,
  // capacity outSize, 0 for no limit) or, when that is too small for the
  // largest image, into a block of this object; out and outSize then name
  // the image. 0 on success, -1 on failure or without an inner decoder.
  int Decode(void* data, long size, void*& out, int& outSize);

 private:
  Factory m_make;
  Inner* m_decoder = nullptr;
  bool m_lineStandard = false;
  std::unique_ptr<unsigned char[]> m_staging;
};

}  // namespace brantel
