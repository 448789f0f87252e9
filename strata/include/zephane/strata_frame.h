// The Strata frame: a 20-byte header followed by an engine stream (a key
// stream for key frames, a delta stream for delta frames) from its byte 20 on.
//
//   bytes 0-1   u16 LE  quality level 1 to 6 (the decoder's scale level threshold)
//   bytes 2-3   u16 LE  flags (below)
//   bytes 4-15          bytes 4 to 15 of the wavelet image the frame came from
//   bytes 16-19 u32 LE  frames since the last key frame (0 in a key frame)
//
// The engine header's marker (bytes 0-3) is replaced by the Strata fields;
// decoders write 0xFFFFFFFF back before handing a frame to the engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zephane {

inline constexpr std::size_t kStrataHeaderBytes = 20;

// Flag bits (byte 2).
inline constexpr unsigned kFlagQuantisers = 0x01;  // the payload carries the 42 band quantisers
inline constexpr unsigned kFlagKeyFrame = 0x02;
inline constexpr unsigned kWidthCodeMask = 0x1C;
inline constexpr unsigned kWidthCode360 = 0x04;
inline constexpr unsigned kWidthCode176 = 0x08;
inline constexpr unsigned kWidthCode720 = 0x10;
inline constexpr unsigned kFlagLumaOnly = 0x40;

// Bit 1 of byte 2.
bool isDeltaKeyframe(const void* frame);
// Byte 2 masked with 0x1C: 0x04 gives 360, 0x08 176, 0x10 720, else 0.
int GetDeltaFrameWidth(const void* frame);
// The u32 at bytes 16 to 19.
std::uint32_t GetFramesSinceKeyFrame(const void* frame);

// The width code written for an image width (0 for widths without one).
unsigned WidthCodeFor(int imageWidth);

// Bytes of the coefficient buffers of a coder for an image width: 441640
// for 360 (a 720-wide field at half size), 118184 for 176 and below, 865000
// for widths above 360 (a full-size field).
std::size_t CoefficientBufferBytes(int imageWidth);

// Room a caller provides for any frame or wavelet image that the coders of an
// image width write (Strata frames, decoded wavelet images, merged frames):
// at most 32 bits per coefficient plus headers and segment overhead.
std::size_t MaxFrameBytes(int imageWidth);

}  // namespace Zephane
