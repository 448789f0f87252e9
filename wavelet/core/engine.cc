/*
 * Offers three entry points: full decompression into a caller's frame, partial decompression into
 * a caller's work buffer, and partial compression from such a buffer. Each public method takes
 * lock_ and calls a Locked variant inside try/catch, so any exception becomes a null pointer or a
 * fault code. quant_ is shared state that partial decompression fills and key picture decoding
 * reads. The work area is allocated on first use and released in the destructor.
 */
#include "ondrel_core/engine.h"

#include <winapi/memory.h>

#include <algorithm>
#include <cstring>

#include "delta_stream.h"
#include "ondrel_core/key_picture.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"

namespace brantel::ondrel {

namespace {

// Field sizes the re-coding call works on.
constexpr int kFieldWidth = 720;
// PartialCompress uses this height when ntsc is false and kNtscHeight when it is true, always with
// kFieldWidth.
constexpr int kPalHeight = 288;
constexpr int kNtscHeight = 243;

// Requested sizes after the mapping of widths 176 and 88 (whose heights are
// doubled with them).
struct Request {
  int width;
  int height;
};

// The height is doubled only when the width mapping changes the width. For example, a request of
// 176 by 120 becomes the mapped width by 240 whenever 176 maps to another width.
Request MapRequest(int width, int height) {
  const int mapped = MapRequestedWidth(width);
  return {mapped, mapped != width ? 2 * height : height};
}

}  // namespace

// Worked bound: with 1000 coefficients the result is kHeaderBytes + kBandCount * 16 + 4000 + 64
// bytes.
size_t MaxStreamBytes(const Geometry& geometry) {
  size_t coefficients = 0;
  for (const Band& b : geometry.bands) coefficients += b.count();
  // Header; per segment a marker, type, quantiser, filler and padding; at
  // most 32 bits per coefficient (a 16-bit code and a 16-bit field).
  return kHeaderBytes + kBandCount * 16 + 4 * coefficients + 64;
}

// hasMmx_ is captured once here, and Decompress refuses to run without it.
Engine::Engine(const winapi::CpuFeatures& cpu)
    : hasMmx_(cpu.mmx),
      synthesis_(SynthesisKernelsFor(brantel::BestKernelIsa(cpu))),
      output_(OutputFor(ChromaRuleFor(cpu), OutputKernelsFor(brantel::BestKernelIsa(cpu)))) {}

// Released with the same size that WorkArea allocated.
Engine::~Engine() { winapi::ReleasePages(workArea_, kWorkAreaBytes); }

uint8_t* Engine::WorkArea() {
  // Allocated once and reused on later calls; a null result is checked by DecompressLocked.
  if (workArea_ == nullptr) workArea_ = winapi::AllocatePages(kWorkAreaBytes);
  return static_cast<uint8_t*>(workArea_);
}

void* Engine::Decompress(const void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                         void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) {
  winapi::CriticalSectionLock hold(lock_);
  try {
    // With a null src the length becomes 0, so the reader sees no data.
    return DecompressLocked(static_cast<const uint8_t*>(src), src ? srcLength : 0, width, height,
                            static_cast<uint8_t*>(dst), outWidth, outHeight, lumaOnly);
  } catch (...) {
    return nullptr;
  }
}

void* Engine::DecompressLocked(const uint8_t* src, size_t srcLength, int width, int height, uint8_t* dst,
                               unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) {
  // Set first, so every early return that sets no other code reports bad arguments, including a
  // null dst at 641.
  lastError_ = DecodeError::kBadArguments;
  if (outWidth == nullptr || outHeight == nullptr) return nullptr;
  // The caller's width is kept before mapping because it also sizes the output stride.
  const int requestedWidth = *outWidth;
  const Request request = MapRequest(*outWidth, *outHeight);
  // Line doubling is chosen only when the request exceeds the source height by more than 10 rows.
  // With height 288, a request of 576 doubles lines but a request of 296 does not.
  const bool lineDoubling = request.height > height + 10;

  const KeyPicturePlan plan = PlanKeyPicture(width, height, request.width, lineDoubling, kWorkAreaBytes);
  // A picture that is too small is reported before the MMX check and before dst is looked at.
  if (plan.result == KeyPlanResult::kPictureTooSmall) {
    lastError_ = DecodeError::kPictureTooSmall;
    return nullptr;
  }
  if (!hasMmx_) {
    lastError_ = DecodeError::kNoMmx;
    return nullptr;
  }
  if (dst == nullptr || plan.result != KeyPlanResult::kOk) return nullptr;
  uint8_t* base = WorkArea();
  if (base == nullptr) return nullptr;

  KeyPictureRequest picture;
  picture.src = src;
  picture.length = srcLength;
  picture.lumaOnly = lumaOnly;
  picture.dst = dst;
  // The stride is twice the larger of the requested width and the plan's output width, so rows
  // never overlap when the plan's output is wider.
  picture.dstStride = 2 * static_cast<ptrdiff_t>(std::max(requestedWidth, plan.scale.outWidth));
  switch (DecodeKeyPicture(plan, picture, base, quant_, synthesis_, output_)) {
    case KeyPictureResult::kBadHeader:
      lastError_ = DecodeError::kBadHeader;
      return nullptr;
    case KeyPictureResult::kTooLittleData:
      lastError_ = DecodeError::kTooLittleData;
      return nullptr;
    case KeyPictureResult::kOk:
      break;
  }
  *outWidth = static_cast<unsigned short>(plan.scale.outWidth);
  *outHeight = static_cast<unsigned short>(plan.rows());
  lastError_ = DecodeError::kNone;
  return dst;
}

int Engine::PartialDecompress(const void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                              unsigned short* ioWidth, unsigned short* ioHeight, bool lumaOnly,
                              unsigned short* quantOut, void* bandTableOut, void* workBuffer, unsigned long* workSize,
                              bool deltaStream) {
  winapi::CriticalSectionLock hold(lock_);
  try {
    return PartialDecompressLocked(static_cast<const uint8_t*>(src), src ? srcLength : 0, width, height, ioWidth,
                                   ioHeight, lumaOnly, quantOut, static_cast<uint8_t*>(bandTableOut), workBuffer,
                                   workSize, deltaStream);
  } catch (...) {
    return kPartialDecompressFault;
  }
}

int Engine::PartialDecompressLocked(const uint8_t* src, size_t srcLength, int width, int height,
                                    unsigned short* ioWidth, unsigned short* ioHeight, bool lumaOnly,
                                    unsigned short* quantOut, uint8_t* bandTableOut, void* workBuffer,
                                    unsigned long* workSize, bool deltaStream) {
  // With no ioWidth the request is the source size; with no ioHeight the source height is used.
  const Request request = ioWidth ? MapRequest(*ioWidth, ioHeight ? *ioHeight : height) : Request{width, height};
  const ScaleChoice scale = ChooseScale(width, height, request.width);
  const Geometry g = ComputeGeometry(width, height, scale.level, false);
  // The size is reported before the null-buffer check, so a caller can pass a null buffer first to
  // learn how much to allocate.
  if (workSize) *workSize = static_cast<unsigned long>(g.workSize);
  if (workBuffer == nullptr) return kPartialDecompressFault;

  BitReader r(src, srcLength);
  // A bad header still returns kPartialOk, and the buffer and outputs are left untouched.
  if (!ReadStreamHeader(r)) return kPartialOk;
  uint8_t* base = WorkBase(workBuffer);
  // Clearing is needed because zero runs skip over coefficients instead of writing each zero.
  ClearPlanes(g, base);
  const BandTargets targets = PackedTargets(g, base);
  if (bandTableOut) WriteBandTable(g, bandTableOut);
  if (ioWidth) *ioWidth = static_cast<unsigned short>(scale.outWidth);
  if (ioHeight) *ioHeight = static_cast<unsigned short>(scale.outHeight);

  if (!deltaStream) {
    ReadKeySegments(r, g, targets, KeyReadOptions{lumaOnly}, quant_);
  } else if (ReadDeltaBands(r, g, targets, lumaOnly, quantOut != nullptr, quant_) == DeltaReadResult::kAbandoned) {
    return kPartialOk;
  }
  if (quantOut) std::copy(quant_, quant_ + kBandCount, quantOut);
  return kPartialOk;
}

int Engine::PartialCompress(const void* workBuffer, unsigned short width, unsigned short height, void* dst,
                            unsigned long* dstSize, bool ntsc, bool deltaStream, const unsigned short* quant,
                            bool lumaOnly) {
  (void)height;  // the field size follows ntsc; the height has no effect
  winapi::CriticalSectionLock hold(lock_);
  try {
    return PartialCompressLocked(workBuffer, width, static_cast<uint8_t*>(dst), dstSize, ntsc, deltaStream, quant,
                                 lumaOnly);
  } catch (...) {
    return kPartialCompressFault;
  }
}

int Engine::PartialCompressLocked(const void* workBuffer, int width, uint8_t* dst, unsigned long* dstSize, bool ntsc,
                                  bool deltaStream, const unsigned short* quant, bool lumaOnly) {
  // Zeroed first, so every failure path reports zero bytes written.
  if (dstSize) *dstSize = 0;
  // Key streams need quantisers from the caller; delta streams may be written without them.
  if (workBuffer == nullptr || dst == nullptr || dstSize == nullptr || (!deltaStream && quant == nullptr))
    return kPartialCompressFault;
  const int fieldHeight = ntsc ? kNtscHeight : kPalHeight;
  // The geometry comes from the fixed field size chosen by ntsc, not from the caller's height.
  const ScaleChoice scale = ChooseScale(kFieldWidth, fieldHeight, MapRequestedWidth(width));
  const Geometry g = ComputeGeometry(kFieldWidth, fieldHeight, scale.level, false);
  const BandTargets source = PackedTargets(g, WorkBase(const_cast<void*>(workBuffer)));

  // The caller sizes dst for the stream; the bound only keeps a writer from
  // running away.
  BitWriter w(dst, MaxStreamBytes(g));
  WriteStreamHeader(w);
  const bool written = deltaStream ? WriteDeltaBands(w, g, source, lumaOnly, quant)
                                   : WriteKeySegments(w, g, source, quant, lumaOnly);
  // Fails when a coefficient cannot be coded or the writer ran past MaxStreamBytes.
  if (!written || w.overflowed()) return kPartialCompressFault;
  *dstSize = static_cast<unsigned long>(w.bytesWritten());
  return kPartialOk;
}

}  // namespace brantel::ondrel
