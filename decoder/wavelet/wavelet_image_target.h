// Where an inner Strata decoder writes the wavelet image it rebuilds: in the
// caller's buffer when that holds the largest image the decoder can write
// (or the caller gave no limit), so that the image is then decompressed in
// place; otherwise in a block of the decoding object, so that a caller's
// picture-sized buffer is never overrun by the larger image.
#pragma once

#include <cstddef>
#include <memory>

namespace brantel::pv_internals {

// The largest wavelet image of a 360-wide Strata decoder: its coefficient
// buffer (441640 bytes) twice over, plus headers and segment overhead.
inline constexpr std::size_t kLargestStrataImageBytes = 2 * 441640 + 1024;

// out and capacity (0: no limit) as the caller gave them; null when the
// staging block is needed and cannot be had.
void* StrataImageTarget(void* out, int capacity, std::unique_ptr<unsigned char[]>& staging);

}  // namespace brantel::pv_internals
