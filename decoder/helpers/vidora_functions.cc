#include "helpers/vidora_functions.h"

#include <type_traits>

#include "vidora/convert.h"
#include "vidora/deinterlace.h"
#include "vidora/filters.h"
#include "vidora/mask.h"
#include "winapi/lazy_library.h"

namespace brantel::pv_internals::vidora {

namespace {

winapi::LazyLibrary& Library() {
  static winapi::LazyLibrary library("libvidora.so", reinterpret_cast<const void*>(&ConvertYUV420toYUV422));
  return library;
}

// Calls the library's function of type F under its exported symbol. The
// library's headers are read only for the signatures (the static_asserts
// below, in unevaluated operands): nothing of it is linked.
template <class F, class... Args>
bool Call(const char* symbol, Args&&... args) {
  try {
    F* function = Library().Function<F>(symbol);
    function(std::forward<Args>(args)...);
    return true;
  } catch (const winapi::StructuredException&) {
    return false;  // library or symbol missing
  }
}

using ConvertFn = void(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint8_t*, unsigned, unsigned,
                       unsigned);
using PrivacyMaskFn = void(unsigned char*, int, int, RECT*, bool, bool);
using PlanarPrivacyMaskFn = void(unsigned char*, unsigned char*, unsigned char*, int, int, RECT*, bool, bool);
using SharpenFn = void(const unsigned char*, int, int, unsigned char*, int);
using SharpenPlanarFn = void(const unsigned char*, const unsigned char*, const unsigned char*, int, int, unsigned char*,
                             unsigned char*, unsigned char*, int);
using PlanarTwoValuesFn = void(unsigned char*, unsigned char*, unsigned char*, int, int, int, int);
using PackedValueFn = void(unsigned char*, int, int, int);
using PlanarValueFn = void(unsigned char*, unsigned char*, unsigned char*, int, int, int);

// The exported (decorated) names of these signatures; the asserts tie each
// type to the library's header.
static_assert(std::is_same_v<decltype(static_cast<ConvertFn*>(&::DLL_ConvertYUV420toYUV422)), ConvertFn*>);
static_assert(std::is_same_v<decltype(&::DLL_PrivacyMask), PrivacyMaskFn*>);
static_assert(std::is_same_v<decltype(&::DLL_PlanarPrivacyMask), PlanarPrivacyMaskFn*>);
static_assert(std::is_same_v<decltype(&::SharpenFilter), SharpenFn*>);
static_assert(std::is_same_v<decltype(static_cast<SharpenPlanarFn*>(&::SharpenFilterPlanar)), SharpenPlanarFn*>);
static_assert(std::is_same_v<decltype(&::BrightnessContrastFilterPlanar), PlanarTwoValuesFn*>);
static_assert(std::is_same_v<decltype(&::ContrastFilter), PackedValueFn*>);
static_assert(std::is_same_v<decltype(&::ContrastFilterPlanar), PlanarValueFn*>);
static_assert(std::is_same_v<decltype(&::BrightnessFilter), PackedValueFn*>);
static_assert(std::is_same_v<decltype(&::BrightnessFilterPlanar), PlanarValueFn*>);
static_assert(std::is_same_v<decltype(&::DeinterlaceFramePlanar),
                             void (*)(std::uint8_t*, std::uint8_t*, std::uint8_t*, const std::uint8_t*,
                                      const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                      const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                      const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                      const std::uint8_t*, const std::uint8_t*, bool, int, int)>);
using DeinterlaceFn = std::remove_pointer_t<decltype(&::DeinterlaceFramePlanar)>;

}  // namespace

bool ConvertYUV420toYUV422(const std::uint8_t* y, const std::uint8_t* u, const std::uint8_t* v, std::uint8_t* dst,
                           unsigned width, unsigned height, unsigned srcStride) {
  return Call<ConvertFn>("_Z25DLL_ConvertYUV420toYUV422PKhS0_S0_Phjjj", y, u, v, dst, width, height, srcStride);
}

bool PrivacyMask(unsigned char* image, int width, int height, RECT* rect, bool fine, bool blackout) {
  return Call<PrivacyMaskFn>("_Z15DLL_PrivacyMaskPhiiP4RECTbb", image, width, height, rect, fine, blackout);
}

bool PlanarPrivacyMask(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, RECT* rect,
                       bool fine, bool blackout) {
  return Call<PlanarPrivacyMaskFn>("_Z21DLL_PlanarPrivacyMaskPhS_S_iiP4RECTbb", y, u, v, width, height, rect, fine,
                                   blackout);
}

bool SharpenFilter(const unsigned char* src, int width, int height, unsigned char* dst, int value) {
  return Call<SharpenFn>("_Z13SharpenFilterPKhiiPhi", src, width, height, dst, value);
}

bool SharpenFilterPlanar(const unsigned char* ySrc, const unsigned char* uSrc, const unsigned char* vSrc, int width,
                         int height, unsigned char* yDst, unsigned char* uDst, unsigned char* vDst, int value) {
  return Call<SharpenPlanarFn>("_Z19SharpenFilterPlanarPKhS0_S0_iiPhS1_S1_i", ySrc, uSrc, vSrc, width, height, yDst,
                               uDst, vDst, value);
}

bool BrightnessContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height,
                                    int brightness, int contrast) {
  return Call<PlanarTwoValuesFn>("_Z30BrightnessContrastFilterPlanarPhS_S_iiii", y, u, v, width, height, brightness,
                                 contrast);
}

bool ContrastFilter(unsigned char* image, int width, int height, int value) {
  return Call<PackedValueFn>("_Z14ContrastFilterPhiii", image, width, height, value);
}

bool ContrastFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int value) {
  return Call<PlanarValueFn>("_Z20ContrastFilterPlanarPhS_S_iii", y, u, v, width, height, value);
}

bool BrightnessFilter(unsigned char* image, int width, int height, int value) {
  return Call<PackedValueFn>("_Z16BrightnessFilterPhiii", image, width, height, value);
}

bool BrightnessFilterPlanar(unsigned char* y, unsigned char* u, unsigned char* v, int width, int height, int value) {
  return Call<PlanarValueFn>("_Z22BrightnessFilterPlanarPhS_S_iii", y, u, v, width, height, value);
}

bool DeinterlaceFramePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* const f1[3],
                            const std::uint8_t* const f2[3], const std::uint8_t* const f3[3],
                            const std::uint8_t* const f4[3], bool topField, int width, int fieldHeight) {
  return Call<DeinterlaceFn>("DeinterlaceFramePlanar", dstY, dstU, dstV, f1[0], f1[1], f1[2], f2[0], f2[1], f2[2],
                             f3[0], f3[1], f3[2], f4[0], f4[1], f4[2], topField, width, fieldHeight);
}

}  // namespace brantel::pv_internals::vidora
