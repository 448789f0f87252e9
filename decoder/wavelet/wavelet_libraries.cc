#include "wavelet_libraries.h"

#include <winapi/lazy_library.h>

#include <atomic>
#include <new>

#include "strata/strata.h"
#include "vidora/convert.h"
#include "zephane/strata_decoder.h"

// Calls on objects of the unlinked libraries must not be checked against
// their dynamic type: that check names the class's type information, which
// only the library holds.
#if defined(__clang__) || defined(__GNUC__)
#define BRANTEL_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define BRANTEL_NO_VPTR_CHECK
#endif

namespace brantel::wavelet {

namespace {

// Both libraries export C++ names: the symbols are the decorated names of
// these declarations (see strata/strata.h and zephane/*.h).
using DecompressFunction = void*(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                                 void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly);
// A complete-object constructor: the object's address first.
using ConstructorFunction = void(void* self, int width, int height, bool lineStandard);
using ConvertFunction = decltype(ConvertYUV422ToYUV420P);

constexpr const char* kZephaneDecompress = "_ZN7Zephane17WaveletDecompressEPvmttS0_PtS1_b";
constexpr const char* kZephaneConstructor = "_ZN7Zephane14CStrataDecoderC1Eiib";
constexpr const char* kLegacyDecompress = "_Z17WaveletDecompressPvmttS_PtS0_b";
constexpr const char* kLegacyConstructor = "_ZN14CStrataDecoderC1Eiib";
constexpr const char* kConvert = "ConvertYUV422ToYUV420P";

const void* Anchor() { return reinterpret_cast<const void*>(&DecompressWavelet); }

winapi::LazyLibrary& Zephane() {
  static winapi::LazyLibrary library("libzephane.so", Anchor());
  return library;
}
winapi::LazyLibrary& Legacy() {
  static winapi::LazyLibrary library("libstrata.so", Anchor());
  return library;
}
winapi::LazyLibrary& Vidora() {
  static winapi::LazyLibrary library("libvidora.so", Anchor());
  return library;
}

// A function resolved once; a missing library is looked for again at the
// next call (it throws each time), as delay-loading does.
template <class F>
F* Bind(winapi::LazyLibrary& library, const char* symbol, std::atomic<F*>& cache) {
  F* f = cache.load(std::memory_order_acquire);
  if (!f) {
    f = library.Function<F>(symbol);
    cache.store(f, std::memory_order_release);
  }
  return f;
}

// Runs one library's WaveletDecompress; false when it faults or is missing.
bool TryDecompress(winapi::LazyLibrary& library, const char* symbol, std::atomic<DecompressFunction*>& cache,
                   void* src, unsigned long srcLength, unsigned short fieldWidth, unsigned short fieldHeight,
                   void* dst, unsigned short* outWidth, unsigned short* outHeight, void** result) {
  try {
    *result = Bind(library, symbol, cache)(src, srcLength, fieldWidth, fieldHeight, dst, outWidth, outHeight, false);
    return true;
  } catch (...) {
    return false;
  }
}

template <class Decoder>
BRANTEL_NO_VPTR_CHECK Decoder* Construct(winapi::LazyLibrary& library, const char* symbol, std::atomic<ConstructorFunction*>& cache,
                   int width, int height, bool lineStandard) {
  ConstructorFunction* construct = Bind(library, symbol, cache);
  // The library's deleting destructor frees the object with the global
  // operator delete, so it is allocated with the global operator new.
  void* memory = ::operator new(sizeof(Decoder));
  try {
    construct(memory, width, height, lineStandard);
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
  return static_cast<Decoder*>(memory);
}

std::atomic<DecompressFunction*> zephaneDecompress{nullptr};
std::atomic<DecompressFunction*> legacyDecompress{nullptr};
std::atomic<ConstructorFunction*> zephaneConstructor{nullptr};
std::atomic<ConstructorFunction*> legacyConstructor{nullptr};
std::atomic<ConvertFunction*> convert{nullptr};

}  // namespace

bool DecompressWavelet(void* src, unsigned long srcLength, unsigned short fieldWidth, unsigned short fieldHeight,
                       void* dst, unsigned short* outWidth, unsigned short* outHeight) {
  void* result = nullptr;
  if (!TryDecompress(Zephane(), kZephaneDecompress, zephaneDecompress, src, srcLength, fieldWidth, fieldHeight, dst,
                     outWidth, outHeight, &result) &&
      !TryDecompress(Legacy(), kLegacyDecompress, legacyDecompress, src, srcLength, fieldWidth, fieldHeight, dst,
                     outWidth, outHeight, &result))
    return false;
  return result != nullptr;
}

Zephane::CStrataDecoder* CreateZephaneStrataDecoder(int width, int height, bool lineStandard) {
  return Construct<Zephane::CStrataDecoder>(Zephane(), kZephaneConstructor, zephaneConstructor, width, height,
                                            lineStandard);
}

::CStrataDecoder* CreateLegacyStrataDecoder(int width, int height, bool lineStandard) {
  return Construct<::CStrataDecoder>(Legacy(), kLegacyConstructor, legacyConstructor, width, height, lineStandard);
}

BRANTEL_NO_VPTR_CHECK int DecodeStrataFrame(Zephane::CStrataDecoder* decoder, void* data, int size, void* out,
                                            int& outSize) {
  try {
    return decoder->Decode(data, size, out, outSize, 0);
  } catch (...) {
    return -1;
  }
}

BRANTEL_NO_VPTR_CHECK int DecodeStrataFrame(::CStrataDecoder* decoder, void* data, int size, void* out,
                                            int& outSize) {
  try {
    return decoder->Decode(data, size, out, outSize);
  } catch (...) {
    return -1;
  }
}

BRANTEL_NO_VPTR_CHECK void DestroyStrataDecoder(Zephane::CStrataDecoder* decoder) { delete decoder; }
BRANTEL_NO_VPTR_CHECK void DestroyStrataDecoder(::CStrataDecoder* decoder) { delete decoder; }

bool ConvertPackedToPlanar(const unsigned char* src, unsigned srcStride, unsigned width, unsigned height,
                           unsigned char* y, unsigned char* u, unsigned char* v, unsigned yStride) {
  try {
    Bind(Vidora(), kConvert, convert)(src, srcStride, width, height, y, u, v, yStride);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace brantel::wavelet
