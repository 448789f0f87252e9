// A 24-bit BMP file image of a UYVY picture or of a window of it.
//
// The pixels are those of ConvertYUV2RGBFast (the 8-bit fixed-point rule,
// fourth byte dropped), written bottom-up with no row padding. Each row is
// converted straight into the output instead of through a temporary RGB32
// picture and a row swap: the bytes are the same and nothing can fail.
#include <algorithm>
#include <array>
#include <cstring>

#include "common/vidora_trace.h"
#include "convert/convert_kernels.h"
#include "vidora/convert.h"

namespace {

constexpr const char* kUnit = ".\\convert.cpp";
constexpr std::size_t kHeaderSize = 54;

void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// The header template: a 720 x 576 picture, 24 bits, 1299 pixels per metre.
std::array<std::uint8_t, kHeaderSize> HeaderTemplate() {
  std::array<std::uint8_t, kHeaderSize> h{};
  h[0] = 'B';
  h[1] = 'M';
  Put32(&h[2], kHeaderSize + 1244160);  // file size
  Put32(&h[10], kHeaderSize);           // pixel data offset
  Put32(&h[14], 40);                    // info header size
  Put32(&h[18], 720);
  Put32(&h[22], 576);
  Put16(&h[26], 1);   // planes
  Put16(&h[28], 24);  // bits per pixel
  Put32(&h[34], 1244160);
  Put32(&h[38], 1299);
  Put32(&h[42], 1299);
  return h;
}

}  // namespace

void DLL_ConvertYUV2BMP(const std::uint8_t* src, int width, int height, RECT* rect, std::uint8_t* out, int& bmpWidth,
                        int& bmpHeight) {
  VIDORA_TRACE_FUNCTION(kUnit, "DLL_ConvertYUV2BMP");
  VIDORA_STAT(kUnit, "src", src);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  if (rect) VIDORA_STAT(kUnit, "rect", *rect);
  else VIDORA_STAT(kUnit, "rect", static_cast<const void*>(rect));
  VIDORA_STAT(kUnit, "out", out);
  VIDORA_STAT(kUnit, "bmpWidth", bmpWidth);
  VIDORA_STAT(kUnit, "bmpHeight", bmpHeight);

  const auto header = HeaderTemplate();
  std::memcpy(out, header.data(), header.size());

  // The window of the source: the whole picture, or the rectangle clipped to
  // the picture, left edge rounded down to even and width down to a multiple
  // of 4 (the rounded edges go back to the caller).
  const long srcWidth = std::max(width, 0), srcHeight = std::max(height, 0);
  long left = 0, top = 0, w = srcWidth, h = srcHeight;
  if (rect) {
    left = std::clamp<long>(rect->left, 0, srcWidth) & ~1L;
    const long right = std::clamp<long>(rect->right, 0, srcWidth);
    top = std::clamp<long>(rect->top, 0, srcHeight);
    const long bottom = std::clamp<long>(rect->bottom, 0, srcHeight);
    w = std::max(right - left, 0L) & ~3L;
    h = std::max(bottom - top, 0L);
    rect->left = static_cast<LONG>(left);
    rect->right = static_cast<LONG>(left + w);
  }

  const std::uint64_t imageBytes = 3ull * static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
  Put32(out + 18, static_cast<std::uint32_t>(w));
  Put32(out + 22, static_cast<std::uint32_t>(h));
  Put32(out + 34, static_cast<std::uint32_t>(imageBytes));
  Put32(out + 2, static_cast<std::uint32_t>(kHeaderSize + imageBytes));

  std::uint8_t* pixels = out + kHeaderSize;
  const std::size_t outPitch = 3 * static_cast<std::size_t>(w);
  // Pixels that the conversion does not reach (an odd last column, or all of
  // them on a processor without MMX) are black, as in a zeroed picture.
  std::memset(pixels, 0, imageBytes);
  if (!brantel::vidora::ConvertHasMmx() && !brantel::vidora::ConvertHasMmxExtensions()) return;
  const auto& k = brantel::vidora::Convert();
  // Whole picture: rows at (width / 2) * 4 bytes, as ConvertYUV2RGBFast with
  // a source stride of width pixels. Window: rows of the full source width.
  const std::size_t srcPitch = rect ? 2 * static_cast<std::size_t>(srcWidth) : static_cast<std::size_t>(w / 2) * 4;
  const std::uint8_t* first = src + static_cast<std::size_t>(top) * 2 * srcWidth + 2 * left;
  for (long row = 0; row < h; ++row)
    k.uyvyToRgb24(first + row * srcPitch, pixels + static_cast<std::size_t>(h - 1 - row) * outPitch,
                  static_cast<int>(w / 2));
}
