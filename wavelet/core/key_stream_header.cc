#include "ondrel_core/key_stream_header.h"

namespace brantel::ondrel {

bool ReadStreamHeader(BitReader& r, StreamHeader* out) {
  if (!r.isMarkerAt(0)) return false;
  // The reader skips a marker only at a segment start after the first one:
  // pass the (marker-less) first start, then consume word 0 as a marker.
  r.resetSegmentCounter();
  if (!r.startSegment() || !r.startSegment()) return false;
  StreamHeader h;
  h.fieldFlag = static_cast<uint8_t>(r.getBits(8));
  h.version = static_cast<uint8_t>(r.getBits(8));
  for (uint8_t& u : h.user) u = static_cast<uint8_t>(r.getBits(8));
  if (!r.ok() || r.bitsInRegister() != 0) return false;
  if (h.fieldFlag != kFieldFlagWritten && h.fieldFlag != kFieldFlagOther) return false;
  if (h.version != kStreamVersion) return false;
  r.resetSegmentCounter();
  if (out) *out = h;
  return true;
}

void WriteStreamHeader(BitWriter& w) {
  w.putMarker();
  w.putBits(8, kFieldFlagWritten);
  w.putBits(8, kStreamVersion);
  for (int i = 0; i < 14; ++i) w.putBits(8, 0);
  w.resetSegmentCounter();
}

}  // namespace brantel::ondrel
