/*
 * Chooses the caller's buffer or a lazily made staging block as the write target.
 */
#include "wavelet_image_target.h"

#include <new>

namespace brantel::pv_internals {

void* StrataImageTarget(void* out, int capacity, std::unique_ptr<unsigned char[]>& staging) {
  if (capacity == 0 || static_cast<std::size_t>(capacity) >= kLargestStrataImageBytes) return out;
  // Made once and kept; if allocation fails, null is returned.
  if (!staging) staging.reset(new (std::nothrow) unsigned char[kLargestStrataImageBytes]);
  return staging.get();
}

}  // namespace brantel::pv_internals
