#include "wavelet_engine.h"

#include <winapi/cpu.h>
#include <winapi/memory.h>

#include <cstring>

#include "bstream.h"
#include "key_stream.h"
#include "key_stream_header.h"
#include "output.h"
#include "synthesis_kernels.h"
#include "synthesis_picture.h"

namespace quillet {

namespace {

struct Kernels {
  ondrel::SynthesisKernels synthesis;
  ondrel::PictureOutput output;
};

const Kernels& ChosenKernels() {
  static const Kernels kernels{ondrel::Synthesis(),
                               ondrel::OutputFor(ondrel::ChromaRuleFor(winapi::GetCpuFeatures()), ondrel::Output())};
  return kernels;
}

struct WorkArea {
  void* block = nullptr;
  ~WorkArea() { winapi::ReleasePages(block, kStaticWorkAreaBytes); }
};

WorkArea& TheWorkArea() {
  static WorkArea area;
  return area;
}

struct Plan {
  ondrel::Geometry geometry;
  ondrel::ScaleChoice scale;
  size_t extraScratch = 0;
  bool ok = false;
};

Plan MakePlan(const KeyDecodeRequest& q) {
  Plan p;
  if (q.fieldWidth <= 0 || q.fieldHeight <= 0 || q.fieldWidth > 65535 || q.fieldHeight > 65535) return p;
  p.scale = ondrel::ChooseScale(q.fieldWidth, q.fieldHeight, q.targetWidth);
  p.geometry = ondrel::ComputeGeometry(q.fieldWidth, q.fieldHeight, p.scale.level, q.lineDoubling);
  const ondrel::Geometry& g = p.geometry;
  if (p.scale.tooSmall || p.scale.outWidth < 4 || p.scale.outHeight < 4 ||
      g.bands[41].width + g.bands[35].width < 5 || g.bands[41].height + g.bands[38].height < 5)
    return p;
  const size_t scratchNeeded = ondrel::PictureScratchBytes(g, q.lineDoubling);
  p.extraScratch = scratchNeeded > g.scratchBytes ? scratchNeeded : 0;
  p.ok = g.workAreaBytes + p.extraScratch + 8 <= kStaticWorkAreaBytes;
  return p;
}

}  // namespace

std::recursive_mutex& LibraryLock() {
  static std::recursive_mutex lock;
  return lock;
}

uint8_t* StaticWorkArea() {
  WorkArea& area = TheWorkArea();
  if (area.block == nullptr) area.block = winapi::AllocatePages(kStaticWorkAreaBytes);
  return static_cast<uint8_t*>(area.block);
}

void ClearStaticWorkArea() {
  if (uint8_t* base = StaticWorkArea()) std::memset(base, 0, kStaticWorkAreaBytes);
}

KeyDecodeOutput PlanKeyDecode(const KeyDecodeRequest& request) {
  const Plan p = MakePlan(request);
  KeyDecodeOutput out;
  if (!p.ok) return out;
  out.result = KeyDecodeResult::kOk;
  out.width = p.scale.outWidth;
  out.rows = request.lineDoubling ? 2 * p.scale.outHeight : p.scale.outHeight;
  return out;
}

KeyDecodeOutput DecodeKeyStream(const KeyDecodeRequest& q) {
  KeyDecodeOutput out;
  const Plan p = MakePlan(q);
  uint8_t* base = p.ok && q.dst ? StaticWorkArea() : nullptr;
  if (base == nullptr) return out;
  const ondrel::Geometry& g = p.geometry;
  ondrel::BitReader r(q.src, q.src ? q.length : 0);
  if (!ondrel::ReadStreamHeader(r)) {
    out.result = KeyDecodeResult::kBadHeader;
    return out;
  }
  // Only the planes decoded and only their band rows: the synthesis reads
  // nothing else (luma only: the U and V bytes are written as 128).
  uint16_t quant[ondrel::kBandCount] = {};
  ondrel::ClearBandRows(g, base, q.lumaOnly ? 1 : 3);
  ondrel::ReadKeySegments(r, g, ondrel::MallatTargets(g, base), ondrel::KeyReadOptions{q.lumaOnly}, quant);
  out.result = r.bytesUsed() * 2 < q.length ? KeyDecodeResult::kTooLittleData : KeyDecodeResult::kOk;

  int16_t* planes[3];
  for (int c = 0; c < 3; ++c) planes[c] = reinterpret_cast<int16_t*>(base + g.planeOffset[c]);
  out.width = p.scale.outWidth;
  out.rows = q.lineDoubling ? 2 * p.scale.outHeight : p.scale.outHeight;
  ondrel::PictureRequest picture;
  picture.lumaOnly = q.lumaOnly;
  picture.lineDoubling = q.lineDoubling;
  picture.width = out.width;
  picture.rows = out.rows;
  picture.dst = q.dst;
  picture.dstStride = q.dstStride;
  const Kernels& k = ChosenKernels();
  ondrel::SynthesizePicture(g, planes, quant, picture, p.extraScratch ? base + g.workAreaBytes : base, k.synthesis,
                            k.output);
  return out;
}

}  // namespace quillet
