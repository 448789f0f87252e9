// DLL_ConvertWL2YUV: forwards to the Quillet library, bound on first use.
#include "vidora/convert_wl2yuv.h"

#include <winapi/lazy_library.h>

#include "quillet_binding.h"

namespace {

namespace binding = brantel::vidora::quillet_binding;

winapi::LazyLibrary& Quillet() {
  static winapi::LazyLibrary library(binding::kLibrary, reinterpret_cast<const void*>(&DLL_ConvertWL2YUV));
  return library;
}

}  // namespace

extern "C" void* DLL_ConvertWL2YUV(void* src, std::uint32_t length, std::uint16_t width, std::uint16_t height,
                                   void* dst, std::uint16_t& outWidth, std::uint16_t& outHeight, bool lumaOnly) {
  using Function = decltype(binding::kConvertWL2YUV)::Function;
  Function* convert = nullptr;
  try {
    convert = Quillet().Function<Function>(binding::kConvertWL2YUV.name);
  } catch (const winapi::StructuredException&) {
    return nullptr;  // the library or its entry point is missing
  }
  return convert(src, length, width, height, dst, &outWidth, &outHeight, lumaOnly);
}
