// CNotPlanarDecoder: the common base of the decoders of the system's own
// wavelet formats. A subclass turns each compressed frame into a wavelet
// image (InternalDecode); this base turns the image into packed YUV 4:2:2
// pixels with the wavelet engine's WaveletDecompress (the Zephane library
// first, the older Strata library as fallback) and, for the planar and slice
// operations, into planar YUV 4:2:0 with the Vidora library's conversion.
// All three libraries are bound on first use, by file name.
#pragma once

#include <cstddef>

#include "panvex/ivideo_decoder.h"

namespace brantel {

// The parameter record of the wavelet-family decoders (the same six bytes for
// all of them): whether to turn the wavelet image into pixels, and the output
// size asked of the engine (720, 360, 176 or 88 wide).
struct NOTPLANAR_DECODER_EXTRA {
  bool decompress = false;  // byte 0; byte 1 is alignment
  unsigned short width = 0;
  unsigned short height = 0;
};
static_assert(sizeof(NOTPLANAR_DECODER_EXTRA) == 6, "the record is six bytes");
static_assert(offsetof(NOTPLANAR_DECODER_EXTRA, width) == 2 && offsetof(NOTPLANAR_DECODER_EXTRA, height) == 4,
              "width at byte 2, height at byte 4");
using WAVELET_DECODER_EXTRA = NOTPLANAR_DECODER_EXTRA;
using GALDRIC_DECODER_EXTRA = NOTPLANAR_DECODER_EXTRA;

class CNotPlanarDecoder : public IVideoDecoder {
 public:
  using IVideoDecoder::Decode;
  using IVideoDecoder::DecodePlanar;
  using IVideoDecoder::DecodeSlicesPlanar;
  using IVideoDecoder::SetParams;

  ~CNotPlanarDecoder() override;

  // Slot 2: the wavelet formats carry no configuration bytes.
  void SetDecoderConfiguration(const void* config, unsigned size) override;

  // Slot 5: the frame as packed 4:2:2 pixels of the stored size (updated to
  // the size the engine produced), or, with decompression off, the wavelet
  // image itself. outSize on entry is the capacity of out (0: no limit); a
  // result that would not fit writes nothing and fails. secondField is
  // neither read nor written.
  int Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) override;

  // Slot 6: planar 4:2:0 planes in the decoder's conversion buffer (entries
  // 0 to 2; 3 to 5 stay 0). Fails with decompression off. data2 and size2
  // are not used.
  int DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes, int* const sizes,
                   unsigned long* const strides) override;

  // Slot 9: exactly one slice; any other count fails.
  int DecodeSlicesPlanar(VideoSlice* slices, unsigned count) override;

  // Slot 11: no rescaling here; the callback is ignored.
  bool SetRescaleCallback(RescaleCallback callback) override;

  // Slot 12: turns one compressed frame into a wavelet image. out points at
  // the caller's buffer on entry (outSize its capacity, 0: no limit) and at
  // the wavelet image on return (the caller's buffer, the input itself or a
  // block of the decoder), outSize at its length. 0 on success.
  virtual int InternalDecode(void* data, long size, void*& out, int& outSize) = 0;

  // Slot 13: decodes the slice's data through slot 6 and fills its planes,
  // sizes, strides, width and height. 0 on success, -1 otherwise.
  virtual int DecodeSlicePlanar(VideoSlice& slice, unsigned index);

  // The stored parameters (the size is the one the engine last produced).
  bool decompress() const { return m_decompress; }
  bool lineStandard() const { return m_lineStandard; }
  unsigned short width() const { return m_width; }
  unsigned short height() const { return m_height; }

 protected:
  CNotPlanarDecoder() = default;

  // Stores the flags and the requested output size; a new size releases the
  // conversion buffer.
  void SetParams(bool decompress, bool lineStandard, unsigned short width, unsigned short height);

 private:
  void ReleaseConversionBuffer();

  // Planar conversion buffer (general heap): the packed picture, then the
  // Y, U and V planes. Null until the first planar decode.
  unsigned char* m_conversion = nullptr;
  std::size_t m_conversionBytes = 0;
  int m_packedSize = 0;  // bytes of the last packed decode made for a planar request
  bool m_decompress = false;
  bool m_lineStandard = false;  // true: fields of 243 lines, false: 288
  unsigned short m_width = 0;
  unsigned short m_height = 0;
};

}  // namespace brantel
