// The library's own wavelet engine: the engine sources are linked into this
// library (hidden, bound symbolically), and this module holds the state they
// run with here: the library lock, the static 4000000-byte work area shared
// by every conversion and the kernels chosen for the processor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "ondrel_core/geometry.h"

namespace brantel::quillet {

inline constexpr size_t kStaticWorkAreaBytes = 4000000;

// The library lock (held by every conversion for its whole length).
std::recursive_mutex& LibraryLock();

// The static work area (allocated on first use, kept until unload); null
// when the system refuses the memory. Call with the lock held.
uint8_t* StaticWorkArea();
// Clears it (the WaveletDecompressor constructor does).
void ClearStaticWorkArea();

enum class KeyDecodeResult {
  kOk,
  kTooLittleData,    // less than half of the source used; the picture is written
  kBadHeader,        // nothing written
  kRefused,          // picture too small, work area too large, or no work area
};

// One picture request of a key-stream decode.
struct KeyDecodeRequest {
  const uint8_t* src = nullptr;
  size_t length = 0;
  int fieldWidth = 720;
  int fieldHeight = 288;
  int targetWidth = 720;      // after the 176 -> 352, 88 -> 176 mapping
  bool lineDoubling = false;
  bool lumaOnly = false;
  uint8_t* dst = nullptr;     // output rows (U Y0 V Y1)
  ptrdiff_t dstStride = 0;    // bytes from one output row to the next
};

struct KeyDecodeOutput {
  KeyDecodeResult result = KeyDecodeResult::kRefused;
  int width = 0;  // output width (multiple of 8)
  int rows = 0;   // output rows (doubled with line doubling)
};

// The geometry check alone: output size of a request, kRefused or kOk.
KeyDecodeOutput PlanKeyDecode(const KeyDecodeRequest& request);

// Decodes a key stream into packed pixels with the static work area. Call
// with the lock held.
KeyDecodeOutput DecodeKeyStream(const KeyDecodeRequest& request);

}  // namespace brantel::quillet
