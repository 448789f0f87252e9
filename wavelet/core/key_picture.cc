#include "ondrel_core/key_picture.h"

#include "ondrel_core/bstream.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"
#include "synthesis_picture.h"

namespace brantel::ondrel {

KeyPicturePlan PlanKeyPicture(int width, int height, int targetWidth, bool lineDoubling, size_t workAreaBytes) {
  KeyPicturePlan p;
  p.lineDoubling = lineDoubling;
  p.scale = ChooseScale(width, height, targetWidth);
  p.geometry = ComputeGeometry(width, height, p.scale.level, lineDoubling);
  const Geometry& g = p.geometry;
  const Band& vLow = g.bands[41];
  if (p.scale.tooSmall || p.scale.outWidth < 4 || p.scale.outHeight < 4 || vLow.width + g.bands[35].width < 5 ||
      vLow.height + g.bands[38].height < 5) {
    p.result = KeyPlanResult::kPictureTooSmall;
    return p;
  }
  // The transform's passes keep their input and output lanes apart in
  // scratch; when that needs more than the scratch area at the start of the
  // work area, it goes after the planes.
  const size_t scratchNeeded = PictureScratchBytes(g, lineDoubling);
  p.extraScratch = scratchNeeded > g.scratchBytes ? scratchNeeded : 0;
  p.result = g.workAreaBytes + p.extraScratch + 8 > workAreaBytes ? KeyPlanResult::kWorkAreaTooSmall
                                                                   : KeyPlanResult::kOk;
  return p;
}

KeyPictureResult DecodeKeyPicture(const KeyPicturePlan& plan, const KeyPictureRequest& request, uint8_t* workArea,
                                  uint16_t* quant, const SynthesisKernels& synthesis, const PictureOutput& output) {
  const Geometry& g = plan.geometry;
  BitReader r(request.src, request.length);
  if (!ReadStreamHeader(r)) return KeyPictureResult::kBadHeader;
  // Only the planes decoded (luma only: U and V are not read) and only their
  // band rows (the rows line doubling adds are never read).
  ClearBandRows(g, workArea, request.lumaOnly ? 1 : 3);
  ReadKeySegments(r, g, MallatTargets(g, workArea), KeyReadOptions{request.lumaOnly}, quant);
  const KeyPictureResult result =
      r.bytesUsed() * 2 < request.length ? KeyPictureResult::kTooLittleData : KeyPictureResult::kOk;
  if (result == KeyPictureResult::kTooLittleData && !request.writeShortStreams) return result;

  int16_t* planes[3];
  for (int c = 0; c < 3; ++c) planes[c] = reinterpret_cast<int16_t*>(workArea + g.planeOffset[c]);
  PictureRequest picture;
  picture.lumaOnly = request.lumaOnly;
  picture.lineDoubling = plan.lineDoubling;
  picture.width = plan.scale.outWidth;
  picture.rows = plan.rows();
  picture.dst = request.dst;
  picture.dstStride = request.dstStride;
  SynthesizePicture(g, planes, quant, picture, plan.extraScratch ? workArea + g.workAreaBytes : workArea, synthesis,
                    output);
  return result;
}

}  // namespace brantel::ondrel
