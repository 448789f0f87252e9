/*
 * Gives CImgAdditionalData class-level new and delete, array forms included, that forward to the
 * global operators, and explicitly instantiates Ptr<CImgAdditionalData> in this file.
 */
#include "panvex/buffers/img_additional_data.h"

#include <new>

namespace brantel {

CImgAdditionalData::~CImgAdditionalData() = default;

void* CImgAdditionalData::operator new(std::size_t size) { return ::operator new(size); }
void* CImgAdditionalData::operator new[](std::size_t size) { return ::operator new[](size); }
void CImgAdditionalData::operator delete(void* block) noexcept { ::operator delete(block); }
void CImgAdditionalData::operator delete[](void* block) noexcept { ::operator delete[](block); }

template class Ptr<CImgAdditionalData>;

}  // namespace brantel
