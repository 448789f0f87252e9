/*
 * Holds the process-wide state the key-stream decode runs with and wraps the key-picture decoder.
 * The kernels are chosen once from the processor's features, the work area is allocated lazily and
 * reused by every decode, and the recursive lock serialises callers. PlanKeyDecode and
 * DecodeKeyStream derive the same plan from a request, so a caller can size its output before
 * decoding. Only DecodeKeyStream needs the lock and the work area.
 */
#include "wavelet_engine.h"

#include <winapi/cpu.h>
#include <winapi/memory.h>

#include <cstring>

#include "ondrel_core/key_picture.h"
#include "ondrel_core/output.h"
#include "ondrel_core/synthesis_kernels.h"

namespace brantel::quillet {

namespace {

struct Kernels {
  brantel::ondrel::SynthesisKernels synthesis;
  brantel::ondrel::PictureOutput output;
};

// Built on the first call and kept; function-local static initialisation runs only once, even with
// concurrent callers.
const Kernels& ChosenKernels() {
  static const Kernels kernels{
      brantel::ondrel::Synthesis(),
      brantel::ondrel::OutputFor(brantel::ondrel::ChromaRuleFor(winapi::GetCpuFeatures()), brantel::ondrel::Output())};
  return kernels;
}

struct WorkArea {
  void* block = nullptr;
  // Releases the pages when the program exits.
  ~WorkArea() { winapi::ReleasePages(block, kStaticWorkAreaBytes); }
};

WorkArea& TheWorkArea() {
  static WorkArea area;
  return area;
}

// The geometry of a request; kPictureTooSmall for field sizes outside the
// geometry's range.
brantel::ondrel::KeyPicturePlan MakePlan(const KeyDecodeRequest& q) {
  // Out-of-range field sizes return a default-constructed plan.
  if (q.fieldWidth <= 0 || q.fieldHeight <= 0 || q.fieldWidth > 65535 || q.fieldHeight > 65535) return {};
  return brantel::ondrel::PlanKeyPicture(q.fieldWidth, q.fieldHeight, q.targetWidth, q.lineDoubling,
                                         kStaticWorkAreaBytes);
}

}  // namespace

std::recursive_mutex& LibraryLock() {
  static std::recursive_mutex lock;
  return lock;
}

uint8_t* StaticWorkArea() {
  WorkArea& area = TheWorkArea();
  // A failed allocation leaves the block null, and the next call retries it.
  if (area.block == nullptr) area.block = winapi::AllocatePages(kStaticWorkAreaBytes);
  return static_cast<uint8_t*>(area.block);
}

void ClearStaticWorkArea() {
  if (uint8_t* base = StaticWorkArea()) std::memset(base, 0, kStaticWorkAreaBytes);
}

KeyDecodeOutput PlanKeyDecode(const KeyDecodeRequest& request) {
  const brantel::ondrel::KeyPicturePlan p = MakePlan(request);
  KeyDecodeOutput out;
  if (p.result != brantel::ondrel::KeyPlanResult::kOk) return out;
  out.result = KeyDecodeResult::kOk;
  out.width = p.scale.outWidth;
  out.rows = p.rows();
  return out;
}

KeyDecodeOutput DecodeKeyStream(const KeyDecodeRequest& q) {
  KeyDecodeOutput out;
  const brantel::ondrel::KeyPicturePlan p = MakePlan(q);
  // Without a usable plan, a dst or a work area, the result stays kRefused with zero sizes.
  uint8_t* base = p.result == brantel::ondrel::KeyPlanResult::kOk && q.dst ? StaticWorkArea() : nullptr;
  if (base == nullptr) return out;
  brantel::ondrel::KeyPictureRequest picture;
  picture.src = q.src;
  picture.length = q.src ? q.length : 0;
  picture.lumaOnly = q.lumaOnly;
  picture.dst = q.dst;
  picture.dstStride = q.dstStride;
  picture.writeShortStreams = true;
  // Scratch space for the quantisers the decoder reads; they are not returned.
  uint16_t quant[brantel::ondrel::kBandCount] = {};
  const Kernels& k = ChosenKernels();
  switch (brantel::ondrel::DecodeKeyPicture(p, picture, base, quant, k.synthesis, k.output)) {
    // A bad header returns with no sizes; the other results report the planned width and rows.
    case brantel::ondrel::KeyPictureResult::kBadHeader:
      out.result = KeyDecodeResult::kBadHeader;
      return out;
    case brantel::ondrel::KeyPictureResult::kTooLittleData:
      out.result = KeyDecodeResult::kTooLittleData;
      break;
    case brantel::ondrel::KeyPictureResult::kOk:
      out.result = KeyDecodeResult::kOk;
      break;
  }
  out.width = p.scale.outWidth;
  out.rows = p.rows();
  return out;
}

}  // namespace brantel::quillet
