// The C entry points of vidora/vidora_bindings.h over the C++ functions.
#include "vidora/vidora_bindings.h"

#include "vidora/convert.h"
#include "vidora/filters.h"
#include "vidora/mask.h"

// Forwards every argument unchanged to DLL_ConvertYUV420toYUV422, srcStride included; nothing is
// checked or converted here, so the callee's preconditions on the pointers and sizes hold for
// callers of this entry point too.
void VidoraConvertYUV420toYUV422(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV,
                                 std::uint8_t* dst, unsigned width, unsigned height, unsigned srcStride) {
  DLL_ConvertYUV420toYUV422(srcY, srcU, srcV, dst, width, height, srcStride);
}

// The rect pointer, fine and blackout go through as given, so a null rect reaches DLL_PrivacyMask
// untouched.
void VidoraPrivacyMask(unsigned char* image, int width, int height, RECT* rect, bool fine, bool blackout) {
  DLL_PrivacyMask(image, width, height, rect, fine, blackout);
}

// Planar form of the mask: the three plane pointers go to DLL_PlanarPrivacyMask in Y, U, V order.
void VidoraPlanarPrivacyMask(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, RECT* rect,
                             bool fine, bool blackout) {
  DLL_PlanarPrivacyMask(y, u, v, width, height, rect, fine, blackout);
}

// Reads src and writes dst as separate buffers; value is passed through unscaled.
void VidoraSharpenFilter(const unsigned char* src, int width, int height, unsigned char* dst, int value) {
  SharpenFilter(src, width, height, dst, value);
}

void VidoraSharpenFilterPlanar(const unsigned char* ySrc, const unsigned char* uSrc, const unsigned char* vSrc,
                               int width, int height, unsigned char* yDst, unsigned char* uDst, unsigned char* vDst,
                               int value) {
  SharpenFilterPlanar(ySrc, uSrc, vSrc, width, height, yDst, uDst, vDst, value);
}

// Brightness and contrast go to one call rather than through the two single filters below.
void VidoraBrightnessContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                          int brightness, int contrast) {
  BrightnessContrastFilterPlanar(y, u, v, width, height, brightness, contrast);
}

// Filters image in place; the plain and planar single filters below follow the same forwarding
// pattern.
void VidoraContrastFilter(unsigned char* image, int width, int height, int value) {
  ContrastFilter(image, width, height, value);
}

void VidoraContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                int value) {
  ContrastFilterPlanar(y, u, v, width, height, value);
}

void VidoraBrightnessFilter(unsigned char* image, int width, int height, int value) {
  BrightnessFilter(image, width, height, value);
}

void VidoraBrightnessFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                  int value) {
  BrightnessFilterPlanar(y, u, v, width, height, value);
}
