// Scan-order coding of one band as zero runs and values.
#include "band_items.h"

#include "item_decoder.h"

namespace ondrel {

// Both coarse segment types map to kCoarse and both fine types to kFine, and the table follows
// from the alphabet and the band's component. Any other type returns false with *out untouched,
// and the after-run code starts off.
bool CodingFromSegmentType(uint8_t type, int band, BandCoding* out) {
  Alphabet a;
  switch (type) {
    case kSegmentCoarseChroma:
    case kSegmentCoarseLuma:
      a = Alphabet::kCoarse;
      break;
    case kSegmentFineChroma:
    case kSegmentFineLuma:
      a = Alphabet::kFine;
      break;
    default:
      return false;
  }
  *out = {a, SelectTable(a, BandComponent(band)), false};
  return true;
}

// A run of 2 * kRunFlushLength + 5 is written as two flush-length codes and then 5; a zero count
// writes nothing.
void WriteZeroRun(BitWriter& w, const BandCoding& coding, uint64_t count) {
  const CodeTable& t = GetCodeTable(coding.table);
  for (; count >= kRunFlushLength; count -= kRunFlushLength)
    EncodeRun(w, coding.alphabet, t, kRunFlushLength);
  if (count > 0) EncodeRun(w, coding.alphabet, t, static_cast<uint32_t>(count));
}

bool WriteBandItems(BitWriter& w, const BandCoding& coding, const int16_t* band, int width,
                    int height, ptrdiff_t stride) {
  if (width <= 0 || height <= 0) return true;
  const CodeTable& t = GetCodeTable(coding.table);
  const Alphabet a = coding.alphabet;
  // The after-run code applies only to the fine alphabet, even when a coarse coding asks for it.
  const bool afterRunCode = coding.afterRunCode && a == Alphabet::kFine;
  uint32_t run = 0;
  // The previous item was a run that the after-run code applies to (not a
  // 65535 flush, whose follower is table-coded).
  bool afterRun = false;
  for (int y = 0; y < height; ++y) {
    const int16_t* row = band + y * stride;
    for (int x = 0; x < width; ++x) {
      const int v = row[x];
      if (v == 0) {
        // A run is cut at the flush length and written at once, and the next value is table-coded,
        // which matches the decoder's handling of that run length.
        if (++run == kRunFlushLength) {
          EncodeRun(w, a, t, run);
          run = 0;
          afterRun = false;
        }
        continue;
      }
      // A nonzero value first closes the pending run, and only a value directly after such a run
      // uses the after-run code.
      if (run > 0) {
        EncodeRun(w, a, t, run);
        run = 0;
        afterRun = afterRunCode;
      }
      const bool written = afterRun ? EncodeValueAfterRun(w, v) : EncodeValue(w, a, t, v);
      // An uncodable value ends the band with false; bits already written stay in w.
      if (!written) return false;
      afterRun = false;
    }
  }
  // Trailing zeros of the band end up as one last run.
  if (run > 0) EncodeRun(w, a, t, run);
  return true;
}

namespace {

// The decoding loop, one instantiation per alphabet and after-run use. The
// reader is worked on as a local copy so its state stays in registers.
template <Alphabet kAlphabet, bool kAfterRunCode>
Fault ReadItems(BitReader& reader, const CodeTable& t, int16_t* band, uint32_t width,
                uint64_t total, ptrdiff_t stride) {
  // The copy is written back at the end even when decoding stops early, so the caller sees how far
  // it got.
  BitReader r = reader;
  uint64_t remaining = total;
  uint32_t x = 0;
  ptrdiff_t rowOffset = 0;
  bool afterRun = false;
  Item item{};
  while (remaining > 0) {
    bool ok;
    if constexpr (kAlphabet == Alphabet::kCoarse) {
      ok = detail::DecodeCoarseItem(r, t, item);
    } else if constexpr (kAfterRunCode) {
      ok = afterRun ? detail::DecodeAfterRun(r, item) : detail::DecodeFineItem(r, t, item);
    } else {
      ok = detail::DecodeFineItem(r, t, item);
    }
    // A failed decode only ends the loop, and what is returned is the reader's fault state.
    if (!ok) break;
    if (item.run != 0) {
      if (item.run >= remaining) break;  // the run ends the band
      remaining -= item.run;
      x += item.run;
      // A run can cross several rows: with width 4, x 3 and a run of 10, x becomes 13, three rows
      // are skipped and x ends at 1.
      if (x >= width) {
        const uint32_t rows = x / width;
        x -= rows * width;
        rowOffset += static_cast<ptrdiff_t>(rows) * stride;
      }
      // A flush-length run is followed by a table-coded item, as the writer does.
      if constexpr (kAfterRunCode) afterRun = item.run != kRunFlushLength;
      continue;
    }
    // Runs only move the position and write nothing, so zero coefficients are whatever the band
    // held beforehand.
    band[rowOffset + x] = static_cast<int16_t>(static_cast<uint16_t>(item.value));
    --remaining;
    if (++x == width) {
      x = 0;
      rowOffset += stride;
    }
    if constexpr (kAfterRunCode) afterRun = false;
  }
  reader = r;
  return r.fault();
}

}  // namespace

Fault ReadBandItems(BitReader& r, const BandCoding& coding, int16_t* band, int width, int height,
                    ptrdiff_t stride) {
  // A reader that has already faulted returns that fault and leaves the band alone.
  if (!r.ok()) return r.fault();
  if (width <= 0 || height <= 0) return Fault::kNone;
  const CodeTable& t = GetCodeTable(coding.table);
  // Computed in 64 bits so that width * height cannot overflow int.
  const uint64_t total = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const auto w = static_cast<uint32_t>(width);
  // Choosing the instantiation here keeps the alphabet and after-run tests out of the per-item
  // loop.
  if (coding.alphabet == Alphabet::kCoarse)
    return ReadItems<Alphabet::kCoarse, false>(r, t, band, w, total, stride);
  if (coding.afterRunCode)
    return ReadItems<Alphabet::kFine, true>(r, t, band, w, total, stride);
  return ReadItems<Alphabet::kFine, false>(r, t, band, w, total, stride);
}

}  // namespace ondrel
