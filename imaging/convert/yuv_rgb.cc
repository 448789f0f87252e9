// Whole-picture UYVY to RGB32 and RGB24 conversions in fixed point (8-bit
// rule), and the exported fixed-point YUV to RGB functions (the planar loops
// are in yuv_rgb_planar.cc). The row arithmetic is in yuv_rgb_rows.h.
#include <unistd.h>
#include <xmmintrin.h>

#include "convert/convert_pictures.h"
#include "vidora/convert.h"

namespace brantel::vidora {

namespace {

// RGB32 pictures larger than half the last-level cache (a 1920 x 1080 picture
// is 8 MB, a 720 x 576 one 1.6 MB) are written with non-temporal stores where
// the processor has them: such a picture leaves the cache anyway, and going
// past it saves reading each line before it is written. Where the cache holds
// the picture, ordinary stores are faster (measured about 8% at 1920 x 1080 on
// a processor with a large shared cache). 4 MB when the cache size is unknown.
std::size_t StreamAbovePictureBytes() {
  static const std::size_t bytes = [] {
    long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (cache <= 0) cache = sysconf(_SC_LEVEL2_CACHE_SIZE);
    return cache > 0 ? static_cast<std::size_t>(cache) / 2 : std::size_t{4} << 20;
  }();
  return bytes;
}

}  // namespace

void UyvyToRgb32Picture(const ConvertKernels& k, std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src,
                        unsigned srcStride, unsigned width, unsigned height) {
  if (!ConvertHasMmx() && !ConvertHasMmxExtensions()) return;
  // The source stride counts pixels and is used rounded down to whole pairs.
  const std::size_t srcPitch = static_cast<std::size_t>(srcStride / 2) * 4;
  const std::size_t dstPitch = static_cast<std::size_t>(dstStride) * 4;
  // With MMX extensions a picture too large to stay in the cache goes past it
  // (it is shown or handed on, not read back, and would only evict the
  // caller's data), then a store fence orders the writes. A smaller picture
  // is stored normally: it stays in the cache for the copy that shows it.
  const bool stream = ConvertHasMmxExtensions() && dstPitch * height > StreamAbovePictureBytes();
  const auto row = stream ? k.uyvyToRgb32Stream : k.uyvyToRgb32;
  for (unsigned r = 0; r < height; ++r) row(src + r * srcPitch, dst + r * dstPitch, static_cast<int>(width / 2));
  if (stream) _mm_sfence();
}

void UyvyToRgb24Picture(const ConvertKernels& k, std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src,
                        unsigned srcStride, unsigned width, unsigned height) {
  if (!ConvertHasMmx()) return;
  const std::size_t srcPitch = static_cast<std::size_t>(srcStride / 2) * 4;
  for (unsigned row = 0; row < height; ++row)
    k.uyvyToRgb24(src + row * srcPitch, dst + static_cast<std::size_t>(row) * dstStride, static_cast<int>(width / 2));
}

}  // namespace brantel::vidora

extern "C" {

void ConvertYUV2RGBFast(std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src, unsigned srcStride,
                        unsigned width, unsigned height) {
  brantel::vidora::UyvyToRgb32Picture(brantel::vidora::Convert(), dst, dstStride, src, srcStride, width, height);
}

void ConvertYUV2RGB24Fast(std::uint8_t* dst, unsigned dstStride, const std::uint8_t* src, unsigned srcStride,
                          unsigned width, unsigned height) {
  brantel::vidora::UyvyToRgb24Picture(brantel::vidora::Convert(), dst, dstStride, src, srcStride, width, height);
}

void YUVPlanar420ToRGB(const std::uint8_t* Y, const std::uint8_t* U, const std::uint8_t* V, unsigned width,
                       unsigned height, std::uint16_t* dst, unsigned dstStride) {
  brantel::vidora::I420ToRgb32Picture(brantel::vidora::Convert(), Y, U, V, width, height, dst, dstStride);
}

}  // extern "C"
