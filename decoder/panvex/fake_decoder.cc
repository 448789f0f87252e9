/*
 * Passes the compressed bytes through unchanged: Decode copies them into the Y plane of a new
 * picture sized to them and records their length as the image size. The other decode slots fail
 * with -1, and the parameter calls do nothing.
 */
#include "panvex/fake_decoder.h"

#include <cstring>
#include <limits>

namespace brantel {

CFakeDecoder::~CFakeDecoder() = default;

void CFakeDecoder::SetDecoderConfiguration(const void*, unsigned) {}

void CFakeDecoder::SetParams(bool, void*) {}

Ptr<CRCImgAutoBuffer> CFakeDecoder::Decode(void* data, long size, unsigned long&, unsigned short, unsigned short) {
  // Refuses a negative size, a size that does not fit an unsigned, and a nonzero size without
  // data.
  if (size < 0 || static_cast<unsigned long>(size) > std::numeric_limits<unsigned>::max() || (size > 0 && !data))
    return nullptr;
  const auto length = static_cast<unsigned>(size);
  Ptr<CRCImgAutoBuffer> picture(new CRCImgAutoBuffer(length, 0u, 0u));
  if (!picture->IsValid()) return nullptr;
  std::memcpy(static_cast<void*>((*picture)[PLANE_Y]), data, length);
  picture->sizeImg() = length;
  return picture;
}

int CFakeDecoder::Decode(void*, long, void*, int&, unsigned long&) { return -1; }

int CFakeDecoder::DecodePlanar(void*, long, void*, long, unsigned char** const, int* const, unsigned long* const) {
  return -1;
}

int CFakeDecoder::DecodeSlicesPlanar(VideoSlice*, unsigned) { return -1; }

bool CFakeDecoder::FirstTime() { return false; }

bool CFakeDecoder::SetRescaleCallback(RescaleCallback) { return false; }

}  // namespace brantel
