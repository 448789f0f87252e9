/*
 * Reads and writes the bands of a delta stream in kDeltaOrder. Bands that are not present, or that
 * have no target or source, are skipped. Each band may first carry a 16-bit quantiser, then its
 * items are coded with DeltaBandCoding through the band item coder.
 */
#include "delta_stream.h"

namespace brantel::ondrel {

DeltaReadResult ReadDeltaBands(BitReader& r, const Geometry& geometry, const BandTargets& targets, bool lumaOnly,
                               bool withQuantisers, uint16_t* quant) {
  for (int band : kDeltaOrder) {
    if (!DeltaBandPresent(geometry, band, lumaOnly) || targets.at[band] == nullptr) continue;
    const Band& b = geometry.bands[band];
    if (withQuantisers) {
      const uint16_t q = static_cast<uint16_t>(r.getBits(16));
      // The quantiser is kept only when the 16-bit read did not fault.
      if (r.ok()) quant[band] = q;
    }
    if (r.ok()) ReadBandItems(r, DeltaBandCoding(band), targets.at[band], b.width, b.height, targets.stride[band]);
    // Running out of data is a normal end: bands already read stay filled.
    if (r.fault() == Fault::kEndOfData) return DeltaReadResult::kComplete;
    if (!r.ok()) return DeltaReadResult::kAbandoned;
  }
  return DeltaReadResult::kComplete;
}

bool WriteDeltaBands(BitWriter& w, const Geometry& geometry, const BandTargets& source, bool lumaOnly,
                     const uint16_t* quant) {
  for (int band : kDeltaOrder) {
    if (!DeltaBandPresent(geometry, band, lumaOnly) || source.at[band] == nullptr) continue;
    const Band& b = geometry.bands[band];
    if (quant) w.putBits(16, quant[band]);
    if (!WriteBandItems(w, DeltaBandCoding(band), source.at[band], b.width, b.height, source.stride[band]))
      return false;
  }
  // Pads the end of the stream; there is no padding between bands.
  w.flush();
  return true;
}

}  // namespace brantel::ondrel
