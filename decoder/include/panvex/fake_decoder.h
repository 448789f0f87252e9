// A pass-through decoder: its "picture" is the compressed frame itself, one
// plane of the frame's length. Everything else fails or does nothing.
#pragma once

#include "panvex/ivideo_decoder.h"

namespace brantel {

class CFakeDecoder : public IVideoDecoder {
 public:
  using IVideoDecoder::Decode;
  using IVideoDecoder::DecodePlanar;
  using IVideoDecoder::DecodeSlicesPlanar;

  CFakeDecoder() = default;
  ~CFakeDecoder() override;

  void SetDecoderConfiguration(const void* config, unsigned size) override;
  void SetParams(bool flag, void* extra) override;
  // A copy of the size bytes at data, with sizeImg = size and width and
  // height 0.
  Ptr<CRCImgAutoBuffer> Decode(void* data, long size, unsigned long& secondField, unsigned short width,
                               unsigned short height) override;
  int Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) override;
  int DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes, int* const sizes,
                   unsigned long* const strides) override;
  int DecodeSlicesPlanar(VideoSlice* slices, unsigned count) override;
  bool FirstTime() override;
  bool SetRescaleCallback(RescaleCallback callback) override;
};

}  // namespace brantel
