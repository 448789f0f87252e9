// CPanvex, the multi-decoder: owns one concrete video decoder chosen by the
// stream type and forwards every call to it under a lock of its own, so one
// object may be called from several threads (one call at a time).
#pragma once

#include "panvex/ivideo_decoder.h"
#include "panvex/panvex_type.h"
#include "winapi/critical_section.h"

namespace brantel {

class CPanvex : public IVideoDecoder {
 public:
  // No decoder; type TYPE_FAKE.
  CPanvex();
  // The same, then SetType(type, false).
  explicit CPanvex(PanvexType type);
  ~CPanvex() override;

  // Replaces the owned decoder when force is set or the type changes; with
  // neither and a decoder present, nothing changes (the decoder keeps its
  // state and parameters). A new decoder has default parameters: call
  // SetParams (and SetDecoderConfiguration) again after every change. A type
  // without a decoder leaves the object without one.
  void SetType(PanvexType type, bool force);
  PanvexType GetType();

  // Forwarded to the owned decoder under the lock. Without a decoder: int
  // results are -1, pictures null, FirstTime and SetRescaleCallback true.
  void SetDecoderConfiguration(const void* config, unsigned size) override;
  void SetParams(bool flag, void* extra) override;
  Ptr<CRCImgAutoBuffer> Decode(void* data, long size, unsigned long& secondField, unsigned short width,
                               unsigned short height) override;
  int Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) override;
  int DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes, int* const sizes,
                   unsigned long* const strides) override;
  int DecodePlanar(void* data, long size, void*& y, int& ySize, void*& u, int& uSize, void*& v, int& vSize,
                   unsigned long& yStride) override;
  Ptr<CRCImgAutoBuffer> DecodeSlicesPlanar(VideoSlice* slices, unsigned count, unsigned char columns,
                                           unsigned char rows) override;
  int DecodeSlicesPlanar(VideoSlice* slices, unsigned count) override;
  bool FirstTime() override;
  bool SetRescaleCallback(RescaleCallback callback) override;

 private:
  IVideoDecoder* m_decoder = nullptr;
  PanvexType m_type = TYPE_FAKE;
  winapi::CriticalSection m_lock;
};

}  // namespace brantel
