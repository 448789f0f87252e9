/*
 * Forwarders to the Vidora library. Each public function hands its arguments, in the same order,
 * to one bound entry point through Call, with DeinterlaceFramePlanar unpacking its field arrays.
 * Call turns a missing library or entry point into a false return instead of a call. Nothing here
 * checks sizes or pointers, so each caller must keep its buffers within what the kernel reads and
 * writes.
 */
#include "helpers/vidora_functions.h"

#include "bindings/vidora_binding.h"

namespace brantel::pv_internals::vidora {

namespace {

namespace entry = bindings::vidora;

// Calls the entry point kEntry of the Vidora library; false, having done
// nothing, when the library or the entry point is missing.
template <const auto& kEntry, class... Args>
bool Call(Args... args) {
  // Looked up through the binding on each call; kEntry, as a template argument, selects which
  // entry point Find returns.
  auto* function = entry::Library().Find<kEntry>();
  if (!function) return false;
  // Any result the entry point gives is dropped, so true only says the kernel was called.
  function(args...);
  return true;
}

}  // namespace

bool ConvertYUV420toYUV422(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                           unsigned width, unsigned height, unsigned srcStride) {
  return Call<entry::kConvertYUV420toYUV422>(y, u, v, dst, width, height, srcStride);
}

bool ConvertYUV422ToYUV420P(const std::uint8_t* src, unsigned srcStride, unsigned width, unsigned height,
                            std::uint8_t* y, std::uint8_t* u, std::uint8_t* v, unsigned yStride) {
  return Call<entry::kConvertYUV422ToYUV420P>(src, srcStride, width, height, y, u, v, yStride);
}

// The rectangle and pixel buffers pass through as they stand; rect is not clipped to width x
// height here.
bool PrivacyMask(unsigned char* image, int width, int height, RECT* rect, bool fine, bool blackout) {
  return Call<entry::kPrivacyMask>(image, width, height, rect, fine, blackout);
}

bool PlanarPrivacyMask(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, RECT* rect,
                       bool fine, bool blackout) {
  return Call<entry::kPlanarPrivacyMask>(y, u, v, width, height, rect, fine, blackout);
}

bool SharpenFilter(const unsigned char* src, int width, int height, unsigned char* dst, int value) {
  return Call<entry::kSharpenFilter>(src, width, height, dst, value);
}

bool SharpenFilterPlanar(const unsigned char* ySrc, const unsigned char* uSrc, const unsigned char* vSrc, int width,
                         int height, unsigned char* yDst, unsigned char* uDst, unsigned char* vDst, int value) {
  return Call<entry::kSharpenFilterPlanar>(ySrc, uSrc, vSrc, width, height, yDst, uDst, vDst, value);
}

bool BrightnessContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                    int brightness, int contrast) {
  return Call<entry::kBrightnessContrastFilterPlanar>(y, u, v, width, height, brightness, contrast);
}

bool ContrastFilter(unsigned char* image, int width, int height, int value) {
  return Call<entry::kContrastFilter>(image, width, height, value);
}

bool ContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int value) {
  return Call<entry::kContrastFilterPlanar>(y, u, v, width, height, value);
}

bool BrightnessFilter(unsigned char* image, int width, int height, int value) {
  return Call<entry::kBrightnessFilter>(image, width, height, value);
}

bool BrightnessFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int value) {
  return Call<entry::kBrightnessFilterPlanar>(y, u, v, width, height, value);
}

bool DeinterlaceFramePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* const f1[3],
                            const std::uint8_t* const f2[3], const std::uint8_t* const f3[3],
                            const std::uint8_t* const f4[3], bool topField, int width, int fieldHeight) {
  // Each field array is spread into its Y, U and V pointers, f1 to f4 in order. Every one of f1 to
  // f4 must therefore point to three plane pointers, and the entry point receives twelve field
  // pointers after the three destinations.
  return Call<entry::kDeinterlaceFramePlanar>(dstY, dstU, dstV, f1[0], f1[1], f1[2], f2[0], f2[1], f2[2], f3[0], f3[1],
                                              f3[2], f4[0], f4[1], f4[2], topField, width, fieldHeight);
}

}  // namespace brantel::pv_internals::vidora
