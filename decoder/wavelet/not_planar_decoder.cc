#include "panvex/not_planar_decoder.h"

#include <climits>
#include <cstring>
#include <new>

#include "helpers/vidora_functions.h"
#include "wavelet_libraries.h"
#include "wavelet_output_size.h"

namespace brantel {

namespace {

// Every wavelet image is a 720-wide field of 243 or 288 lines.
constexpr unsigned short kFieldWidth = 720;
constexpr unsigned short FieldHeight(bool lineStandard) { return lineStandard ? 243 : 288; }

// Plane geometry of a planar picture in the conversion buffer. The chroma
// planes have (rows + 1) / 2 lines: the conversion writes chroma for every
// even row, so an odd row count (243-line fields) needs the extra line.
struct PlanarLayout {
  std::size_t packed, ySize, cSize;
  std::size_t total() const { return packed + ySize + 2 * cSize; }
};

PlanarLayout LayoutFor(const pv_internals::PackedOutput& o) {
  const std::size_t luma = static_cast<std::size_t>(o.width) * o.rows;
  return {o.bytes(), luma, static_cast<std::size_t>(o.width / 2) * ((o.rows + 1) / 2)};
}

// The chroma of the last row of an odd row count: the conversion kernel
// covers row pairs only, and the plane's last line would otherwise keep
// whatever the buffer held.
void TakeLastChromaRow(const unsigned char* row, unsigned width, unsigned char* u, unsigned char* v) {
  for (unsigned x = 0; x + 1 < width; x += 2) {
    u[x / 2] = row[2 * x];
    v[x / 2] = row[2 * x + 2];
  }
}

}  // namespace

CNotPlanarDecoder::~CNotPlanarDecoder() { ReleaseConversionBuffer(); }

void CNotPlanarDecoder::SetDecoderConfiguration(const void*, unsigned) {}

bool CNotPlanarDecoder::SetRescaleCallback(RescaleCallback) { return false; }

void CNotPlanarDecoder::SetParams(bool decompress, bool lineStandard, unsigned short width, unsigned short height) {
  m_decompress = decompress;
  m_lineStandard = lineStandard;
  if (width != m_width || height != m_height) ReleaseConversionBuffer();
  m_width = width;
  m_height = height;
}

void CNotPlanarDecoder::ReleaseConversionBuffer() {
  delete[] m_conversion;
  m_conversion = nullptr;
  m_conversionBytes = 0;
}

int CNotPlanarDecoder::Decode(void* data, long size, void* out, int& outSize, unsigned long&) {
  if (!data || size <= 0 || !out || outSize < 0) return -1;
  const std::size_t capacity = static_cast<std::size_t>(outSize);  // 0: no limit

  void* image = out;
  int imageSize = outSize;
  if (InternalDecode(data, size, image, imageSize) != 0 || !image || imageSize < 0) return -1;

  if (!m_decompress) {
    // The wavelet image itself; a subclass may have left it in its own block.
    if (capacity != 0 && static_cast<std::size_t>(imageSize) > capacity) return -1;
    if (image != out) std::memmove(out, image, static_cast<std::size_t>(imageSize));
    outSize = imageSize;
    return 0;
  }

  // The engine writes rows at its own stride for the requested size; the
  // whole of it must fit before it is let write anything.
  const unsigned short fieldHeight = FieldHeight(m_lineStandard);
  const pv_internals::PackedOutput expected =
      pv_internals::PredictPackedOutput(kFieldWidth, fieldHeight, m_width, m_height);
  if (!expected.valid || (capacity != 0 && expected.bytes() > capacity)) return -1;

  unsigned short width = m_width, height = m_height;
  if (!pv_internals::DecompressWavelet(image, static_cast<unsigned long>(imageSize), kFieldWidth, fieldHeight, out,
                                       &width, &height))
    return -1;
  if (width != expected.width || height != expected.rows) return -1;
  m_width = width;
  m_height = height;

  // A request wider than the output leaves gaps between the rows: close them
  // so that the caller gets width x height packed pixels.
  const std::size_t row = 2 * static_cast<std::size_t>(width);
  if (expected.stride != row) {
    auto* pixels = static_cast<unsigned char*>(out);
    for (unsigned r = 1; r < height; ++r) std::memmove(pixels + r * row, pixels + r * expected.stride, row);
  }
  outSize = static_cast<int>(row * height);
  return 0;
}

int CNotPlanarDecoder::DecodePlanar(void* data, long size, void*, long, unsigned char** const planes,
                                    int* const sizes, unsigned long* const strides) {
  if (!planes || !sizes || !strides) return -1;
  for (int i = 0; i < 6; ++i) {
    planes[i] = nullptr;
    sizes[i] = 0;
    strides[i] = 0;
  }
  if (!m_decompress) return -1;

  const pv_internals::PackedOutput expected =
      pv_internals::PredictPackedOutput(kFieldWidth, FieldHeight(m_lineStandard), m_width, m_height);
  if (!expected.valid) return -1;
  const PlanarLayout layout = LayoutFor(expected);
  if (layout.total() > INT_MAX) return -1;
  if (m_conversion && m_conversionBytes < layout.total()) ReleaseConversionBuffer();
  if (!m_conversion) {
    m_conversion = new (std::nothrow) unsigned char[layout.total()];
    if (!m_conversion) return -1;
    m_conversionBytes = layout.total();
  }

  // The packed picture first, bounded by the part of the buffer before the
  // planes (a Strata frame's wavelet image, larger than that, goes to the
  // decoder's own block).
  m_packedSize = static_cast<int>(layout.packed);
  unsigned long noSecondField = 0;
  if (Decode(data, size, m_conversion, m_packedSize, noSecondField) != 0) return -1;

  const unsigned w = m_width, h = m_height;
  unsigned char* y = m_conversion + layout.packed;
  unsigned char* u = y + layout.ySize;
  unsigned char* v = u + layout.cSize;
  if (!pv_internals::vidora::ConvertYUV422ToYUV420P(m_conversion, 2 * w, w, h, y, u, v, w)) return -1;
  if (h % 2 != 0)
    TakeLastChromaRow(m_conversion + (h - 1) * std::size_t{2} * w, w, u + (h / 2) * std::size_t{w / 2},
                      v + (h / 2) * std::size_t{w / 2});

  planes[0] = y;
  planes[1] = u;
  planes[2] = v;
  sizes[0] = static_cast<int>(layout.ySize);
  sizes[1] = sizes[2] = static_cast<int>(layout.cSize);
  strides[0] = w;
  strides[1] = strides[2] = w / 2;
  return 0;
}

int CNotPlanarDecoder::DecodeSlicesPlanar(VideoSlice* slices, unsigned count) {
  if (!slices || count != 1) return -1;
  return DecodeSlicePlanar(slices[0], 0);
}

int CNotPlanarDecoder::DecodeSlicePlanar(VideoSlice& slice, unsigned) {
  slice.y = slice.u = slice.v = nullptr;
  slice.ySize = slice.uSize = slice.vSize = 0;
  slice.yStride = slice.uStride = slice.vStride = 0;
  slice.width = slice.height = 0;
  if (slice.size > static_cast<unsigned long>(LONG_MAX)) return -1;

  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  if (DecodePlanar(slice.data, static_cast<long>(slice.size), nullptr, 0, planes, sizes, strides) != 0) return -1;
  slice.y = planes[0];
  slice.u = planes[1];
  slice.v = planes[2];
  slice.ySize = static_cast<unsigned long>(sizes[0]);
  slice.uSize = static_cast<unsigned long>(sizes[1]);
  slice.vSize = static_cast<unsigned long>(sizes[2]);
  slice.yStride = strides[0];
  slice.uStride = strides[1];
  slice.vStride = strides[2];
  slice.width = m_width;
  slice.height = m_height;
  return 0;
}

}  // namespace brantel
