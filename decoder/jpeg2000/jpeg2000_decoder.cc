/*
 * Decodes JPEG 2000 frames by giving each field or tile to its own per-slice decoding object in
 * m_slices, created on first need by EnsureSliceDecoders. Decode splits one buffer into two fields
 * and copies their packed results back to back into the caller's memory. DecodePlanar and
 * DecodeSlicesPlanar instead hand out plane pointers into the per-slice objects, which stay valid
 * until that object decodes again. Decode and DecodePlanar report the picture size through the
 * pointers set by SetParams.
 */
#include "panvex/jpeg2000_decoder.h"

#include <cstring>
#include <new>

#include "jpeg2000/jpeg2000_slice_decoder.h"

namespace brantel {

using pv_internals::Jpeg2000SliceDecoder;

namespace {

// Splits a frame into the frame (or first field) and the second field at its
// end. False when the second field claims more than the frame holds.
bool SplitFields(void* data, long size, unsigned long secondField, VideoSlice (&slices)[2]) {
  if (size < 0 || secondField > static_cast<unsigned long>(size)) return false;
  auto* bytes = static_cast<unsigned char*>(data);
  // Example: size 1000 and secondField 300 give a first slice of bytes 0 to 699 and a second of
  // bytes 700 to 999. A secondField of 0 leaves an empty second slice, which decodes to no
  // picture.
  const unsigned long first = static_cast<unsigned long>(size) - secondField;
  slices[0].data = bytes;
  slices[0].size = first;
  slices[1].data = bytes ? bytes + first : nullptr;
  slices[1].size = secondField;
  return true;
}

}  // namespace

CJpeg2000Decoder::CJpeg2000Decoder() = default;

CJpeg2000Decoder::~CJpeg2000Decoder() = default;

void CJpeg2000Decoder::SetDecoderConfiguration(const void*, unsigned) {}

void CJpeg2000Decoder::SetParams(bool, void* extra) {
  if (!extra) return;
  const auto* params = static_cast<const JPEG2000_DECODER_EXTRA*>(extra);
  m_widthOut = params->width;
  m_heightOut = params->height;
}

bool CJpeg2000Decoder::EnsureSliceDecoders(std::size_t count) {
  // Objects already created stay when an allocation fails, and the count only grows, up to the
  // largest count ever requested.
  try {
    while (m_slices.size() < count) m_slices.push_back(std::make_unique<Jpeg2000SliceDecoder>());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CJpeg2000Decoder::ReportSize(unsigned long width, unsigned long height) const {
  if (m_widthOut) *m_widthOut = static_cast<std::uint32_t>(width);
  if (m_heightOut) *m_heightOut = static_cast<std::uint32_t>(height);
}

int CJpeg2000Decoder::Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) {
  if (!out) return -1;
  VideoSlice slices[2];
  if (!SplitFields(data, size, secondField, slices) || !EnsureSliceDecoders(2)) return -1;
  for (int i = 0; i < 2; ++i)
    if (!m_slices[i]->Decode(slices[i], Jpeg2000SliceDecoder::Mode::Packed)) return -1;

  // The caller's capacity (0: no limit) bounds what is written.
  const unsigned long capacity = outSize > 0 ? static_cast<unsigned long>(outSize) : 0;
  // Only slices that produced a picture count: two fields of 720 x 288 at two bytes a pixel need 2
  // x 414720 = 829440 bytes.
  unsigned long need = 0;
  for (const VideoSlice& s : slices) need += s.y ? s.ySize : 0;
  if (capacity && need > capacity) return -1;

  auto* dst = static_cast<unsigned char*>(out);
  unsigned long written = 0;
  bool reported = false;
  // Reset first, so a second field that produced no picture returns 0.
  secondField = 0;
  for (int i = 0; i < 2; ++i) {
    const VideoSlice& s = slices[i];
    if (!s.y) continue;
    std::memcpy(dst + written, s.y, s.ySize);
    written += s.ySize;
    if (i == 1) secondField = s.ySize;
    // Only the first picture produced is reported, which is the second field when the frame slice
    // had no data.
    if (!reported) ReportSize(s.width, s.height);
    reported = true;
  }
  outSize = static_cast<int>(written);
  return 0;
}

int CJpeg2000Decoder::DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes,
                                   int* const sizes, unsigned long* const strides) {
  if (!planes || !sizes || !strides || size < 0 || size2 < 0 || !EnsureSliceDecoders(2)) return -1;
  VideoSlice slices[2];
  slices[0].data = data;
  slices[0].size = static_cast<unsigned long>(size);
  slices[1].data = data2;
  slices[1].size = static_cast<unsigned long>(size2);
  for (int i = 0; i < 2; ++i)
    if (!m_slices[i]->Decode(slices[i], Jpeg2000SliceDecoder::Mode::Planar)) return -1;
  for (int i = 0; i < 2; ++i)
    if (!slices[i].ToPlaneEntries(planes + 3 * i, sizes + 3 * i, strides + 3 * i)) return -1;
  // The size comes from the first slice when it was given data, else from the second. With
  // neither, both slices are cleared and 0 x 0 is reported.
  const VideoSlice& sized = data && size ? slices[0] : slices[1];
  ReportSize(sized.width, sized.height);
  return 0;
}

int CJpeg2000Decoder::DecodeSlicesPlanar(VideoSlice* slices, unsigned count) {
  // A count of 0 succeeds even with null slices. On a failure at slice i, earlier slices keep
  // their outputs, slice i is cleared and later slices are untouched.
  if (count && !slices) return -1;
  if (!EnsureSliceDecoders(count)) return -1;
  for (unsigned i = 0; i < count; ++i)
    if (!m_slices[i]->Decode(slices[i], Jpeg2000SliceDecoder::Mode::Planar)) return -1;
  return 0;
}

bool CJpeg2000Decoder::FirstTime() { return false; }

bool CJpeg2000Decoder::SetRescaleCallback(RescaleCallback) { return false; }

}  // namespace brantel
