/*
 * Each constructor forwards its arguments unchanged to the matching CImgAutoBuffer constructor.
 */
#include "panvex/buffers/rc_img_auto_buffer.h"

namespace brantel {

CRCImgAutoBuffer::CRCImgAutoBuffer(bool planar) : CImgAutoBuffer(planar) {}

CRCImgAutoBuffer::CRCImgAutoBuffer(bool planar, unsigned width, unsigned height)
    : CImgAutoBuffer(planar, width, height) {}

CRCImgAutoBuffer::CRCImgAutoBuffer(unsigned sizeY, unsigned sizeU, unsigned sizeV)
    : CImgAutoBuffer(sizeY, sizeU, sizeV) {}

// CRefCount is default-constructed, so the copy starts its own count instead of taking the
// source's.
CRCImgAutoBuffer::CRCImgAutoBuffer(const CRCImgAutoBuffer& other) : CImgAutoBuffer(other), CRefCount() {}

CRCImgAutoBuffer::~CRCImgAutoBuffer() = default;

const CRCImgAutoBuffer& CRCImgAutoBuffer::operator=(const CRCImgAutoBuffer& other) {
  // Only the picture part is assigned; the target keeps its reference count.
  CImgAutoBuffer::operator=(other);
  return *this;
}

template class Ptr<CRCImgAutoBuffer>;

}  // namespace brantel
