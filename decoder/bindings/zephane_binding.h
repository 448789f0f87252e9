// What Panvex binds of the Strata codec library (libzephane.so) at run time:
// the entry points of zephane/zephane_bindings.h that the wavelet-family
// decoders call.
#pragma once

#include <array>

#include "bindings/binder.h"
#include "zephane/zephane_bindings.h"

namespace brantel::pv_internals::bindings::zephane {

inline constexpr const char* kLibrary = "libzephane.so";
inline constexpr auto kWaveletDecompress = BRANTEL_ENTRY_POINT(ZephaneWaveletDecompress);
inline constexpr auto kDecoderCreate = BRANTEL_ENTRY_POINT(ZephaneStrataDecoderCreate);
inline constexpr auto kDecoderDecode = BRANTEL_ENTRY_POINT(ZephaneStrataDecoderDecode);
inline constexpr auto kDecoderDestroy = BRANTEL_ENTRY_POINT(ZephaneStrataDecoderDestroy);
inline constexpr std::array kEntryPoints = {kWaveletDecompress.name, kDecoderCreate.name, kDecoderDecode.name,
                                            kDecoderDestroy.name};

Binder<kEntryPoints>& Library();

}  // namespace brantel::pv_internals::bindings::zephane
