/*
 * Binds the wavelet calls to the two libraries at run time. Decompression tries the Zephane entry
 * and falls back to the older library. Each library has its own decoder creation, frame decode and
 * release. Creation is the only place entry points are checked, so decode and release can assume
 * their entries exist once a decoder has been made.
 */
#include "wavelet_libraries.h"

#include "bindings/strata_binding.h"
#include "bindings/zephane_binding.h"

namespace brantel::pv_internals {

namespace zephane = bindings::zephane;
namespace legacy = bindings::strata;

bool DecompressWavelet(void* src, unsigned long srcLength, unsigned short fieldWidth, unsigned short fieldHeight,
                       void* dst, unsigned short* outWidth, unsigned short* outHeight) {
  void* image = nullptr;
  // A false return falls back to the older library. A true return with a null image counts as a
  // refusal and ends the search without trying the other library.
  if (auto* decompress = zephane::Library().Find<zephane::kWaveletDecompress>())
    if (decompress(src, srcLength, fieldWidth, fieldHeight, dst, outWidth, outHeight, false, &image))
      return image != nullptr;
  if (auto* decompress = legacy::Library().Find<legacy::kWaveletDecompress>())
    if (decompress(src, srcLength, fieldWidth, fieldHeight, dst, outWidth, outHeight, false, &image))
      return image != nullptr;
  // Reached when neither library is present or both returned false.
  return false;
}

// Decode and Destroy are bound before a decoder is made, so that a decoder
// that exists can always be used and released.
Zephane::CStrataDecoder* CreateZephaneStrataDecoder(int width, int height, bool lineStandard) {
  auto& library = zephane::Library();
  // Creation is refused when the library lacks either entry, so no decoder can outlive its Decode
  // or Destroy.
  if (!library.Find<zephane::kDecoderDecode>() || !library.Find<zephane::kDecoderDestroy>()) return nullptr;
  auto* create = library.Find<zephane::kDecoderCreate>();
  return create ? create(width, height, lineStandard) : nullptr;
}

::CStrataDecoder* CreateLegacyStrataDecoder(int width, int height, bool lineStandard) {
  auto& library = legacy::Library();
  if (!library.Find<legacy::kDecoderDecode>() || !library.Find<legacy::kDecoderDestroy>()) return nullptr;
  auto* create = library.Find<legacy::kDecoderCreate>();
  return create ? create(width, height, lineStandard) : nullptr;
}

int DecodeStrataFrame(Zephane::CStrataDecoder* decoder, void* data, int size, void* out, int& outSize) {
  // Uses Get without a check: this decoder was made only after its Decode entry was found.
  return zephane::Library().Get<zephane::kDecoderDecode>()(decoder, data, size, out, &outSize, 0);
}

int DecodeStrataFrame(::CStrataDecoder* decoder, void* data, int size, void* out, int& outSize) {
  return legacy::Library().Get<legacy::kDecoderDecode>()(decoder, data, size, out, &outSize);
}

void DestroyStrataDecoder(Zephane::CStrataDecoder* decoder) {
  // A null decoder, left by a failed creation, is skipped rather than passed to the library.
  if (decoder) zephane::Library().Get<zephane::kDecoderDestroy>()(decoder);
}

void DestroyStrataDecoder(::CStrataDecoder* decoder) {
  if (decoder) legacy::Library().Get<legacy::kDecoderDestroy>()(decoder);
}

}  // namespace brantel::pv_internals
