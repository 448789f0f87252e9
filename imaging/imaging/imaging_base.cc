// Class allocation of the imaging objects: single objects through the
// general allocator (throwing), arrays through the raw heap (null on failure).
#include <cstdlib>
#include <new>

#include "brantel/imaging/imaging_base.h"

namespace brantel::imaging {

void* ImagingBase::operator new(std::size_t size) { return ::operator new(size); }
void ImagingBase::operator delete(void* p) noexcept { ::operator delete(p); }

void* ImagingBase::operator new[](std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }
void ImagingBase::operator delete[](void* p) noexcept { std::free(p); }

void* ImagingBase::operator new(std::size_t size, const char*, int) { return operator new(size); }
void ImagingBase::operator delete(void* p, const char*, int) noexcept { operator delete(p); }
void* ImagingBase::operator new[](std::size_t size, const char*, int) noexcept { return operator new[](size); }
void ImagingBase::operator delete[](void* p, const char*, int) noexcept { operator delete[](p); }

}  // namespace brantel::imaging
