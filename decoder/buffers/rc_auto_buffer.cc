/*
 * Forwards the size to CAutoBuffer and explicitly instantiates Ptr<CRCAutoBuffer> here.
 */
#include "panvex/buffers/rc_auto_buffer.h"

namespace brantel {

CRCAutoBuffer::CRCAutoBuffer(std::uint32_t size) : CAutoBuffer(size) {}

CRCAutoBuffer::~CRCAutoBuffer() = default;

template class Ptr<CRCAutoBuffer>;

}  // namespace brantel
