// The interface of every video decoder. The virtual operations keep their
// order (slots 0 to 11); slots 1, 4, 7 and 8 are implemented here on top of
// the decoder's own slots 5, 6 and 9.
//
// Results: 0 is success and -1 failure for every int result; picture results
// are null on failure.
#pragma once

#include "panvex/buffers/ptr.h"
#include "panvex/buffers/rc_img_auto_buffer.h"
#include "panvex/idecoder.h"
#include "panvex/video_slice.h"

namespace brantel {

class IVideoDecoder : public IDecoder {
 public:
  using RescaleCallback = bool (*)(int* width, int* height);

  ~IVideoDecoder() override;  // slot 0

  // Slot 1: DECODER_VIDEO.
  DecoderType GetDecoderType() override;

  // Slot 2 (from IDecoder): SetDecoderConfiguration, codec configuration bytes.

  // Slot 3: the decoder's parameter record (each decoder names its own).
  virtual void SetParams(bool flag, void* extra) = 0;

  // Slot 4: decodes one frame into a new packed YUV 4:2:2 picture of
  // width x height through slot 5. secondField carries on entry the byte
  // length of a second field at the end of data (0 for none) and on return
  // the bytes of the decoded second field. The picture's sizeImg is the size
  // of the frame or first field.
  virtual Ptr<CRCImgAutoBuffer> Decode(void* data, long size, unsigned long& secondField, unsigned short width,
                                       unsigned short height);

  // Slot 5: decodes one frame as packed YUV 4:2:2 into out. outSize is on
  // entry the capacity of out in bytes (0: no limit), on return the bytes
  // written.
  virtual int Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) = 0;

  // Slot 6: decodes into planes owned by the decoder. planes, sizes and
  // strides have six entries: Y, U, V of the frame or first field, then of
  // the second field (null and 0 when there is none). data2 and size2 carry
  // a second field's compressed data separately.
  virtual int DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes,
                           int* const sizes, unsigned long* const strides) = 0;

  // Slot 7: decodes through slot 6 and copies the planes into the caller's
  // buffers; with u or v null, Y, U and V go back to back into y and ySize is
  // their total. The caller's buffers must hold the planes.
  virtual int DecodePlanar(void* data, long size, void*& y, int& ySize, void*& u, int& uSize, void*& v, int& vSize,
                           unsigned long& yStride);

  // Slot 8: decodes the slices through slot 9 and assembles them into one
  // planar picture: a grid of columns x rows tiles when both are non-zero,
  // else the first slice, over the second as its other field when that one
  // produced a picture.
  virtual Ptr<CRCImgAutoBuffer> DecodeSlicesPlanar(VideoSlice* slices, unsigned count, unsigned char columns,
                                                   unsigned char rows);

  // Slot 9: decodes each slice into planes owned by the decoder.
  virtual int DecodeSlicesPlanar(VideoSlice* slices, unsigned count) = 0;

  // Slot 10: true while the decoder has not yet set itself up from a stream.
  virtual bool FirstTime() = 0;

  // Slot 11: a callback that may change the output size; true when the
  // decoder stores it.
  virtual bool SetRescaleCallback(RescaleCallback callback) = 0;
};

}  // namespace brantel
