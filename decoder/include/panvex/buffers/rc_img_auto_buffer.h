// The reference-counted picture that decoders hand to their callers as
// Ptr<CRCImgAutoBuffer>; it is destroyed with the last Ptr.
#pragma once

#include "panvex/buffers/img_auto_buffer.h"
#include "panvex/buffers/ptr.h"
#include "panvex/buffers/ref_count.h"

namespace brantel {

class CRCImgAutoBuffer : public CImgAutoBuffer, public CRefCount {
 public:
  explicit CRCImgAutoBuffer(bool planar);
  CRCImgAutoBuffer(bool planar, unsigned width, unsigned height);
  CRCImgAutoBuffer(unsigned sizeY, unsigned sizeU, unsigned sizeV);
  // The copy starts with a count of 0.
  CRCImgAutoBuffer(const CRCImgAutoBuffer& other);
  ~CRCImgAutoBuffer() override;

  // Assigns the picture as CImgAutoBuffer does; the count is left alone.
  const CRCImgAutoBuffer& operator=(const CRCImgAutoBuffer& other);
};

extern template class Ptr<CRCImgAutoBuffer>;

}  // namespace brantel
