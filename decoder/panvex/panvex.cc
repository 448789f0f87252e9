/*
 * CPanvex owns one decoder, chosen by stream type through CreateVideoDecoder, and forwards each
 * call to it while holding m_lock. Calls from several threads therefore run one at a time, and
 * SetType cannot delete the decoder while a decode is using it. With no decoder, the decode calls
 * fail with -1 or null, while FirstTime and SetRescaleCallback return true.
 */
#include "panvex/panvex.h"

#include "decoder_factory.h"

namespace brantel {

CPanvex::CPanvex() = default;

CPanvex::CPanvex(PanvexType type) { SetType(type, false); }

CPanvex::~CPanvex() { delete m_decoder; }

void CPanvex::SetType(PanvexType type, bool force) {
  // The lock is held across the whole replacement, so no forwarding call can see the deleted
  // pointer.
  winapi::CriticalSectionLock lock(m_lock);
  // A forced call or a different type discards the decoder together with its parameters. The same
  // type with an existing decoder is kept. The same type with no decoder, never created or created
  // as null, is tried again.
  if (force || type != m_type) {
    delete m_decoder;
    m_decoder = nullptr;
  } else if (m_decoder) {
    return;  // same type: the decoder keeps its state and parameters
  }
  // The type is stored first: when creation throws, the object is left with
  // the new type and no decoder.
  m_type = type;
  // Null for a type without a decoder; every forwarded call then takes its no-decoder answer until
  // another SetType.
  m_decoder = CreateVideoDecoder(type);
}

PanvexType CPanvex::GetType() {
  winapi::CriticalSectionLock lock(m_lock);
  return m_type;
}

void CPanvex::SetDecoderConfiguration(const void* config, unsigned size) {
  winapi::CriticalSectionLock lock(m_lock);
  if (m_decoder) m_decoder->SetDecoderConfiguration(config, size);
}

void CPanvex::SetParams(bool flag, void* extra) {
  winapi::CriticalSectionLock lock(m_lock);
  if (m_decoder) m_decoder->SetParams(flag, extra);
}

Ptr<CRCImgAutoBuffer> CPanvex::Decode(void* data, long size, unsigned long& secondField, unsigned short width,
                                      unsigned short height) {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return nullptr;
  return m_decoder->Decode(data, size, secondField, width, height);
}

int CPanvex::Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return -1;
  return m_decoder->Decode(data, size, out, outSize, secondField);
}

int CPanvex::DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes,
                          int* const sizes, unsigned long* const strides) {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return -1;
  return m_decoder->DecodePlanar(data, size, data2, size2, planes, sizes, strides);
}

int CPanvex::DecodePlanar(void* data, long size, void*& y, int& ySize, void*& u, int& uSize, void*& v, int& vSize,
                          unsigned long& yStride) {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return -1;
  return m_decoder->DecodePlanar(data, size, y, ySize, u, uSize, v, vSize, yStride);
}

Ptr<CRCImgAutoBuffer> CPanvex::DecodeSlicesPlanar(VideoSlice* slices, unsigned count, unsigned char columns,
                                                  unsigned char rows) {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return nullptr;
  return m_decoder->DecodeSlicesPlanar(slices, count, columns, rows);
}

int CPanvex::DecodeSlicesPlanar(VideoSlice* slices, unsigned count) {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return -1;
  return m_decoder->DecodeSlicesPlanar(slices, count);
}

bool CPanvex::FirstTime() {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return true;
  return m_decoder->FirstTime();
}

bool CPanvex::SetRescaleCallback(RescaleCallback callback) {
  winapi::CriticalSectionLock lock(m_lock);
  if (!m_decoder) return true;
  return m_decoder->SetRescaleCallback(callback);
}

}  // namespace brantel
