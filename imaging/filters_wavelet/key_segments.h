// Locating the segments of a wavelet still image (key stream) without
// decoding it: the first segment's word right after the 20-byte header, and
// 41 more segments that each begin with a marker word (the layout is in
// <ondrel/stream_layout.h>). The first 32-bit little-endian word of a segment
// holds the type byte in bits 24..31 and the band's 16-bit quantiser in bits
// 8..23.
#pragma once

#include <ondrel/stream_layout.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace brantel::vidora {

// Band % 3: 0 luma, 1 U, 2 V.
inline bool IsLumaBand(int band) { return band % 3 == 0; }

// Calls visit(band, byteOffset) for the first segment (when the image holds
// its word) and for each marked segment found by scanning the image's whole
// words after it, in order; the k-th found segment takes the k-th band after
// the first. The scan stops after the 41st. Every offset lies inside `size`.
// The scan starts behind the first segment's word, so header bytes that happen
// to look like a marker cannot pass for a segment.
template <typename Visit>
void ForEachKeySegment(const std::uint8_t* image, std::size_t size, Visit visit);

// Scales the quantiser in the segment word at `offset` by percent/100,
// truncating and saturating at 65535; the other bits stay. The word lies
// inside the image.
void ScaleSegmentQuantiser(std::uint8_t* image, std::size_t offset, int percent);

template <typename Visit>
void ForEachKeySegment(const std::uint8_t* image, std::size_t size, Visit visit) {
  constexpr std::size_t kFirstSegment = brantel::ondrel::kHeaderBytes;
  if (!image || size < kFirstSegment + 4) return;
  visit(static_cast<int>(brantel::ondrel::kKeyOrder[0]), kFirstSegment);
  std::array<std::size_t, brantel::ondrel::kBandCount - 1> markers;
  const std::size_t found =
      brantel::ondrel::FindSegmentMarkers(image, size, kFirstSegment + 4, markers.data(), markers.size());
  for (std::size_t k = 0; k < found; ++k) visit(static_cast<int>(brantel::ondrel::kKeyOrder[k + 1]), markers[k] + 4);
}

}  // namespace brantel::vidora
