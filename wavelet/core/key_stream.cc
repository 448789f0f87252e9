/*
 * Walks the bands in kKeyOrder, one segment per band: the reader takes each segment's 8-bit type
 * and 16-bit quantiser, decodes items only into bands it has a target for, and recovers from
 * faults by resynchronising at the next segment; the writer emits the same header per band, then a
 * filler byte, a zero run or the items.
 */
#include "ondrel_core/key_stream.h"

namespace brantel::ondrel {

void ReadKeySegments(BitReader& r, const Geometry& geometry, const BandTargets& targets, const KeyReadOptions& options,
                     uint16_t* quant, std::vector<SegmentReport>* reports) {
  for (int position = 0; position < kBandCount; ++position) {
    const int band = kKeyOrder[position];
    const bool last = position == kBandCount - 1;
    SegmentReport report;
    report.band = band;
    report.startByte = r.bytesUsed();

    if (r.startSegment()) {
      const uint8_t type = static_cast<uint8_t>(r.getBits(8));
      const uint16_t q = static_cast<uint16_t>(r.getBits(16));
      // quant[band] is set only when both header fields were read, so a truncated header leaves
      // the caller's earlier value in place.
      if (r.ok()) {
        quant[band] = q;
        report.type = type;
        report.quant = q;
        report.headerRead = true;
        const Band& b = geometry.bands[band];
        const bool wanted = targets.at[band] != nullptr && type != kSegmentNotCoded &&
                            (!options.lumaOnly || IsLumaBand(band));
        BandCoding coding;
        if (!wanted) {
          // Skipped bands are passed over by resynchronising; the last band has no later segment
          // to find.
          if (!last) r.resync();
        } else if (!CodingFromSegmentType(type, band, &coding)) {
          r.setFault(Fault::kUnknownSegmentType);
        } else {
          report.decoded = true;
          ReadBandItems(r, coding, targets.at[band], b.width, b.height, targets.stride[band]);
        }
      }
    }

    const Fault fault = r.fault();
    report.fault = fault;
    if (reports) reports->push_back(report);
    // End of data stops the walk, so later bands get no report and keep their quantisers; any
    // other fault is cleared so the next band starts afresh.
    if (fault == Fault::kEndOfData) break;
    if (fault != Fault::kNone) {
      r.clearFault();
      if (!last) r.resync();
    }
  }
  if (reports) {
    for (size_t i = 0; i < reports->size(); ++i) {
      // A segment runs to the next report's start, or for the last to the stream size in bytes
      // (words times 4); the check below keeps a non-increasing start from wrapping to a huge
      // size_t.
      const size_t end = i + 1 < reports->size() ? (*reports)[i + 1].startByte : r.sizeWords() * 4;
      (*reports)[i].byteLength = end > (*reports)[i].startByte ? end - (*reports)[i].startByte : 0;
    }
  }
}

bool WriteKeySegments(BitWriter& w, const Geometry& geometry, const BandTargets& source, const uint16_t* quant,
                      bool lumaOnly) {
  for (int position = 0; position < kBandCount; ++position) {
    const int band = kKeyOrder[position];
    const Band& b = geometry.bands[band];
    const uint16_t q = quant[band];
    const BandCoding coding = KeyBandCoding(band);
    w.startSegment();
    w.putBits(8, KeySegmentType(band));
    w.putBits(16, q);
    const bool coded = b.present && source.at[band] != nullptr && (!lumaOnly || IsLumaBand(band)) && q != 0;
    // A zero quantiser takes precedence over coded: the band gets one filler byte and no items.
    if (q == 0) {
      w.putBits(8, kZeroQuantFiller);
    } else if (!coded) {
      WriteZeroRun(w, coding, b.count());
    } else if (band == 0) {
      // The level-0 luma band carries no items: its reader meets the next
      // marker, faults and resynchronises, so the band decodes as zeros.
    } else if (!WriteBandItems(w, coding, source.at[band], b.width, b.height, source.stride[band])) {
      return false;
    }
  }
  w.flush();
  return true;
}

}  // namespace brantel::ondrel
