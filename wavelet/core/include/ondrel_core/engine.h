// One wavelet engine instance: the state behind the three exported calls.
//
// Each loaded copy of the library owns one Engine (exports.cc); tests and the
// tool may create more. Every call holds the instance lock from entry to
// return, so one instance serves one call at a time while separate instances
// run in parallel. Per-instance state: the lock, the 42 quantisers recorded by
// the last decoding calls, the kernels chosen for the processor, and the
// 4000000-byte work area of full decoding (allocated on first use, then kept).
// The code tables are immutable and shared.
#pragma once

#include <winapi/cpu.h>
#include <winapi/critical_section.h>

#include <cstddef>
#include <cstdint>

#include "ondrel_core/geometry.h"
#include "ondrel_core/output.h"
#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

// Error codes of a decoding call (visible only as a null result).
enum class DecodeError : int {
  kNone = 0,
  kNoMmx = 2,            // the processor lacks MMX
  kTooLittleData = 4,    // less than half of the source bytes were used
  kPictureTooSmall = 5,  // output below 4, or the V low band region below 5
  kBadHeader = 6,        // the header is invalid
  kBadArguments = 100,   // null pointers, or a work area above the limit
};

inline constexpr size_t kWorkAreaBytes = 4000000;

// Results of the partial calls.
inline constexpr int kPartialOk = 0;
inline constexpr int kPartialDecompressFault = -12;
inline constexpr int kPartialCompressFault = -14;

class Engine {
 public:
  explicit Engine(const winapi::CpuFeatures& cpu = winapi::GetCpuFeatures());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // See the exported functions in <ondrel/ondrel.h>.
  void* Decompress(const void* src, unsigned long srcLength, unsigned short width, unsigned short height, void* dst,
                   unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly);
  int PartialDecompress(const void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                        unsigned short* ioWidth, unsigned short* ioHeight, bool lumaOnly, unsigned short* quantOut,
                        void* bandTableOut, void* workBuffer, unsigned long* workSize, bool deltaStream);
  int PartialCompress(const void* workBuffer, unsigned short width, unsigned short height, void* dst,
                      unsigned long* dstSize, bool ntsc, bool deltaStream, const unsigned short* quant,
                      bool lumaOnly);

  // The error code of the last Decompress call (0 after success).
  DecodeError lastError() const { return lastError_; }
  ChromaRule chromaRule() const { return output_.rule; }

 private:
  void* DecompressLocked(const uint8_t* src, size_t srcLength, int width, int height, uint8_t* dst,
                         unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly);
  int PartialDecompressLocked(const uint8_t* src, size_t srcLength, int width, int height, unsigned short* ioWidth,
                              unsigned short* ioHeight, bool lumaOnly, unsigned short* quantOut,
                              uint8_t* bandTableOut, void* workBuffer, unsigned long* workSize, bool deltaStream);
  int PartialCompressLocked(const void* workBuffer, int width, uint8_t* dst, unsigned long* dstSize, bool ntsc,
                            bool deltaStream, const unsigned short* quant, bool lumaOnly);
  uint8_t* WorkArea();

  winapi::CriticalSection lock_;
  bool hasMmx_;
  SynthesisKernels synthesis_;
  PictureOutput output_;
  uint16_t quant_[kBandCount] = {};
  void* workArea_ = nullptr;
  DecodeError lastError_ = DecodeError::kNone;
};

// Upper bound of the bytes a key or delta stream of the geometry can take.
size_t MaxStreamBytes(const Geometry& geometry);

}  // namespace brantel::ondrel
