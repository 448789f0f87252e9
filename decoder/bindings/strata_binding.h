// What Panvex binds of the older Strata library (libstrata.so) at run time:
// the entry points of strata/strata_bindings.h that the wavelet-family
// decoders call when the Strata codec library is missing or faults, and
// that the old Galdric decoder uses.
#pragma once

#include <array>

#include "bindings/binder.h"
#include "strata/strata_bindings.h"

namespace brantel::pv_internals::bindings::strata {

inline constexpr const char* kLibrary = "libstrata.so";
inline constexpr auto kWaveletDecompress = BRANTEL_ENTRY_POINT(StrataWaveletDecompress);
inline constexpr auto kDecoderCreate = BRANTEL_ENTRY_POINT(StrataDecoderCreate);
inline constexpr auto kDecoderDecode = BRANTEL_ENTRY_POINT(StrataDecoderDecode);
inline constexpr auto kDecoderDestroy = BRANTEL_ENTRY_POINT(StrataDecoderDestroy);
inline constexpr std::array kEntryPoints = {kWaveletDecompress.name, kDecoderCreate.name, kDecoderDecode.name,
                                            kDecoderDestroy.name};

Binder<kEntryPoints>& Library();

}  // namespace brantel::pv_internals::bindings::strata
