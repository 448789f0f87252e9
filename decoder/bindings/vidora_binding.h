// What Panvex binds of the Vidora library (libvidora.so) at run time: the
// kernels that the decoders and picture helpers call, under the entry
// points of vidora/vidora_bindings.h and the C names of the unit headers.
#pragma once

#include <array>

#include "bindings/binder.h"
#include "vidora/convert.h"
#include "vidora/deinterlace.h"
#include "vidora/vidora_bindings.h"

namespace brantel::pv_internals::bindings::vidora {

// The file name that libraries.cc hands to this library's binder, together with an address inside
// Panvex whose directory is searched before the loader path.
inline constexpr const char* kLibrary = "libvidora.so";
// Each constant is built by BRANTEL_ENTRY_POINT from one function name; this header uses only its
// .name, in kEntryPoints.
inline constexpr auto kConvertYUV420toYUV422 = BRANTEL_ENTRY_POINT(VidoraConvertYUV420toYUV422);
inline constexpr auto kConvertYUV422ToYUV420P = BRANTEL_ENTRY_POINT(ConvertYUV422ToYUV420P);
inline constexpr auto kPrivacyMask = BRANTEL_ENTRY_POINT(VidoraPrivacyMask);
inline constexpr auto kPlanarPrivacyMask = BRANTEL_ENTRY_POINT(VidoraPlanarPrivacyMask);
inline constexpr auto kSharpenFilter = BRANTEL_ENTRY_POINT(VidoraSharpenFilter);
inline constexpr auto kSharpenFilterPlanar = BRANTEL_ENTRY_POINT(VidoraSharpenFilterPlanar);
inline constexpr auto kBrightnessContrastFilterPlanar = BRANTEL_ENTRY_POINT(VidoraBrightnessContrastFilterPlanar);
inline constexpr auto kContrastFilter = BRANTEL_ENTRY_POINT(VidoraContrastFilter);
inline constexpr auto kContrastFilterPlanar = BRANTEL_ENTRY_POINT(VidoraContrastFilterPlanar);
inline constexpr auto kBrightnessFilter = BRANTEL_ENTRY_POINT(VidoraBrightnessFilter);
inline constexpr auto kBrightnessFilterPlanar = BRANTEL_ENTRY_POINT(VidoraBrightnessFilterPlanar);
inline constexpr auto kDeinterlaceFramePlanar = BRANTEL_ENTRY_POINT(DeinterlaceFramePlanar);
// Binder<kEntryPoints> is parameterised on this array. Each constant above adds its .name here, in
// the order declared, so a new entry point needs its name listed here as well.
inline constexpr std::array kEntryPoints = {kConvertYUV420toYUV422.name,
                                            kConvertYUV422ToYUV420P.name,
                                            kPrivacyMask.name,
                                            kPlanarPrivacyMask.name,
                                            kSharpenFilter.name,
                                            kSharpenFilterPlanar.name,
                                            kBrightnessContrastFilterPlanar.name,
                                            kContrastFilter.name,
                                            kContrastFilterPlanar.name,
                                            kBrightnessFilter.name,
                                            kBrightnessFilterPlanar.name,
                                            kDeinterlaceFramePlanar.name};

// Defined in libraries.cc as a function-local static, so the binder is built on the first call and
// every later call returns that same object.
Binder<kEntryPoints>& Library();

}  // namespace brantel::pv_internals::bindings::vidora
