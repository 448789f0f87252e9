/*
 * Writes a key stream into a buffer sized by EncoderStreamCapacity. It puts down the header, then
 * one segment per band in kKeyOrder, each holding type, q and items, and finally trims the buffer
 * to the bytes written.
 */
#include "encoder_stream.h"

#include "ondrel_core/band_items.h"
#include "ondrel_core/bstream.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"

namespace brantel::ondrel {

size_t EncoderStreamCapacity(const Geometry& geometry) {
  size_t coefficients = 0;
  for (const Band& b : geometry.bands) coefficients += b.count();
  // Header; per segment a marker, type, quantiser, filler and padding; at
  // most 32 bits per coefficient (a 16-bit code and a 16-bit field).
  return kHeaderBytes + kBandCount * 16 + 4 * coefficients + 64;
}

KeyStreamResult WriteEncoderKeyStream(const Geometry& geometry, const QuantisedBands& bands,
                                      const std::array<uint16_t, kBandCount>& quant, std::vector<uint8_t>& out) {
  KeyStreamResult result;
  out.resize(EncoderStreamCapacity(geometry));
  BitWriter w(out.data(), out.size());
  WriteStreamHeader(w);
  for (int position = 0; position < kBandCount; ++position) {
    const int band = kKeyOrder[position];
    const Band& b = geometry.bands[band];
    w.startSegment();
    w.putBits(8, KeySegmentType(band));
    w.putBits(16, quant[band]);
    // A q of 0 segment carries only a filler byte and no items.
    if (quant[band] == 0) {
      w.putBits(8, kZeroQuantFiller);
    } else if (bands[band].size() != b.count()) {
      WriteZeroRun(w, KeyBandCoding(band), b.count());
    } else if (!WriteBandItems(w, KeyBandCoding(band), bands[band].data(), b.width, b.height, b.width)) {
      // Returns without setting ok or bytes.
      return result;
    }
  }
  // Pending bits must be flushed before checking overflow and measuring the size.
  w.flush();
  if (w.overflowed()) return result;
  out.resize(w.bytesWritten());
  result.ok = true;
  result.bytes = out.size();
  return result;
}

}  // namespace brantel::ondrel
