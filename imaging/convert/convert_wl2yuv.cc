// DLL_ConvertWL2YUV: forwards to the Quillet library, bound on first use.
#include "vidora/convert_wl2yuv.h"

#include <winapi/lazy_library.h>

namespace {

// Quillet's ConvertWL2YUV as it exports it (C++ linkage: the symbol is the
// decorated name of this signature).
using ConvertWL2YUVFunction = void*(void* src, unsigned long length, unsigned short width, unsigned short height,
                                    void* dst, unsigned short& outWidth, unsigned short& outHeight, bool lumaOnly);
constexpr const char* kQuilletLibrary = "libquillet.so";
constexpr const char* kConvertSymbol = "_Z13ConvertWL2YUVPvmttS_RtS0_b";

winapi::LazyLibrary& Quillet() {
  static winapi::LazyLibrary library(kQuilletLibrary, reinterpret_cast<const void*>(&DLL_ConvertWL2YUV));
  return library;
}

}  // namespace

extern "C" void* DLL_ConvertWL2YUV(void* src, std::uint32_t length, std::uint16_t width, std::uint16_t height,
                                   void* dst, std::uint16_t& outWidth, std::uint16_t& outHeight, bool lumaOnly) {
  try {
    ConvertWL2YUVFunction* convert = Quillet().Function<ConvertWL2YUVFunction>(kConvertSymbol);
    return convert(src, length, width, height, dst, outWidth, outHeight, lumaOnly);
  } catch (...) {
    // The library or its function is missing (winapi::StructuredException).
    return nullptr;
  }
}
