// Locating the segments of a wavelet still image (key stream) without
// decoding it: a 20-byte header, the first segment's word right after it, and
// 41 more segments that each begin with the marker word 0xFFFFFFFF. The first
// 32-bit little-endian word of a segment holds the type byte in bits 24..31
// and the band's 16-bit quantiser in bits 8..23.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brantel::vidora {

inline constexpr int kKeySegments = 42;
inline constexpr std::size_t kFirstSegmentOffset = 20;

// Band of each segment, first to last. Band % 3: 0 luma, 1 U, 2 V.
inline constexpr std::uint8_t kKeyOrder[kKeySegments] = {
    6,  9,  20, 22, 19, 23, 17, 25, 16, 26, 14, 28, 13, 29, 11, 31, 10, 32, 8,  34, 7,
    35, 5,  37, 4,  38, 2,  40, 1,  41, 0,  39, 12, 36, 15, 33, 18, 30, 21, 27, 24, 3};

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
// truncating and saturating at 65535; the other bits stay.
void ScaleSegmentQuantiser(std::uint8_t* image, std::size_t offset, int percent);

std::uint32_t ReadWord(const std::uint8_t* p);

template <typename Visit>
void ForEachKeySegment(const std::uint8_t* image, std::size_t size, Visit visit) {
  if (!image || size < kFirstSegmentOffset + 4) return;
  visit(static_cast<int>(kKeyOrder[0]), kFirstSegmentOffset);
  const std::size_t words = size / 4;
  int found = 0;
  for (std::size_t i = kFirstSegmentOffset / 4 + 1; i + 1 < words && found < kKeySegments - 1; ++i) {
    if (ReadWord(image + 4 * i) != 0xFFFFFFFFu) continue;
    const std::uint32_t type = ReadWord(image + 4 * (i + 1)) >> 24;
    if ((type >= 0x81 && type <= 0x84) || type == 0x8F) {
      ++found;
      visit(static_cast<int>(kKeyOrder[found]), 4 * (i + 1));
      ++i;
    }
  }
}

}  // namespace brantel::vidora
