// CJpeg2000Decoder: JPEG 2000 pictures in the JP2 file format, each field or
// tile an independent picture of three components (luma at full size, two
// chroma components at half width and full height). Decode hands them out
// as packed YUV 4:2:2; the planar and slice operations as planar YUV with
// every second chroma row (4:2:0).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "panvex/ivideo_decoder.h"

namespace brantel {

// Parameter record of SetParams: where the decoded size is reported. Either
// pointer may be null.
struct JPEG2000_DECODER_EXTRA {
  std::uint32_t* width;
  std::uint32_t* height;
};

namespace pv_internals {
class Jpeg2000SliceDecoder;
}

class CJpeg2000Decoder : public IVideoDecoder {
 public:
  using IVideoDecoder::Decode;
  using IVideoDecoder::DecodePlanar;
  using IVideoDecoder::DecodeSlicesPlanar;

  CJpeg2000Decoder();
  ~CJpeg2000Decoder() override;

  // Nothing to configure: every picture carries its own headers.
  void SetDecoderConfiguration(const void* config, unsigned size) override;
  // flag is ignored; a non-null extra (JPEG2000_DECODER_EXTRA*) sets both out
  // pointers.
  void SetParams(bool flag, void* extra) override;
  // Packed YUV 4:2:2 of the frame (the first size - secondField bytes) and of
  // the second field (the last secondField bytes) back to back in out.
  // outSize is on entry the capacity of out (0: no limit), on return the
  // bytes written; secondField returns the second field's byte size.
  int Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) override;
  // Planes of (data, size) in entries 0 to 2, of (data2, size2) in 3 to 5.
  int DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes, int* const sizes,
                   unsigned long* const strides) override;
  // Slice i is decoded by the i-th per-slice object (created on first need).
  int DecodeSlicesPlanar(VideoSlice* slices, unsigned count) override;
  bool FirstTime() override;  // always false
  bool SetRescaleCallback(RescaleCallback callback) override;  // ignored, false

  // Per-slice decoding objects created so far (they live as long as the
  // decoder, so steady-state decoding reuses their buffers and threads).
  std::size_t SliceDecoderCount() const { return m_slices.size(); }

 private:
  bool EnsureSliceDecoders(std::size_t count);
  void ReportSize(unsigned long width, unsigned long height) const;

  std::uint32_t* m_widthOut = nullptr;
  std::uint32_t* m_heightOut = nullptr;
  std::vector<std::unique_ptr<pv_internals::Jpeg2000SliceDecoder>> m_slices;
};

}  // namespace brantel
