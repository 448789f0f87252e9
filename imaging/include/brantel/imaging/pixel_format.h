// Pixel formats of bitmaps and their descriptors.
#pragma once

#include <cstdint>

namespace brantel::imaging {

enum PixelFormat : std::int32_t {
  PIX_FMT_NONE = -1,
  PIX_FMT_YUV420P = 0,  // planar Y, U, V; chroma planes of half width and half height
  PIX_FMT_YUV422 = 1,   // packed U Y0 V Y1
  PIX_FMT_RGB24 = 2,    // bytes B, G, R per pixel
  PIX_FMT_BGR24 = 3,    // bytes R, G, B per pixel
  PIX_FMT_RGBA32 = 4,   // bytes B, G, R, A per pixel
};

struct PixelFormatInfo {
  const char* name;
  std::uint8_t components;
  std::uint8_t colorModel;  // 2 YUV, 0 RGB
  std::uint8_t interleaved;
  std::uint8_t flags;  // bit 0: alpha channel
  std::uint8_t log2ChromaW;
  std::uint8_t log2ChromaH;
  std::uint8_t depth;
  std::uint8_t reserved;
};

// The descriptor of a format; throws std::domain_error for a format that has
// none (PIX_FMT_NONE and values outside the enumeration). Safe from any thread.
const PixelFormatInfo& GetPixelFormatInfo(PixelFormat format);

}  // namespace brantel::imaging
