// What this library binds of the Quillet library at run time: the file name
// and the entry points (quillet/quillet_bindings.h), listed so that a test
// can resolve every one of them in the built library.
#pragma once

#include <array>

#include "common/entry_point.h"
#include "quillet/quillet_bindings.h"

namespace brantel::vidora::quillet_binding {

inline constexpr const char* kLibrary = "libquillet.so";
inline constexpr auto kConvertWL2YUV = BRANTEL_ENTRY_POINT(QuilletConvertWL2YUV);
inline constexpr std::array kEntryPoints = {kConvertWL2YUV.name};

}  // namespace brantel::vidora::quillet_binding
