// Coding of one coefficient band as items, and the per-band choices of
// alphabet, code table and segment type byte used by the key and delta
// stream layers.
//
// Scan: rows from the top, left to right, as one sequence of width × height
// coefficients; zero runs continue across row ends. Items: a zero run before
// each nonzero value that follows zeros, and a final run for trailing zeros.
// A run that reaches 65535 zeros is emitted at once and counting restarts.
//
// Delta streams code the value after a run with the after-run code, so the
// grammar cannot hold two runs in a row. Bands of more than 65535
// coefficients (only luma band 0 at full width) can need that after a 65535
// flush, so both sides follow one rule: in a delta stream the item after a
// run of exactly 65535 that does not end the band is coded with the table
// (a run or a value), not with the after-run code. Streams of bands up to
// 65535 coefficients never meet this case and are unaffected.
#pragma once

#include <cstddef>
#include <cstdint>

#include <ondrel/stream_layout.h>

#include "ondrel_core/awmodel.h"
#include "ondrel_core/bstream.h"

namespace brantel::ondrel {

// How one band's items are coded.
struct BandCoding {
  Alphabet alphabet;
  TableId table;
  bool afterRunCode;  // delta streams: value after a run in the after-run code
};

// Component of band i (0 luma, 1 U, 2 V).
constexpr int BandComponent(int band) { return band % 3; }

// Key streams: the level-3 luma bands 21, 24, 27 and every band from 30 on
// (level 4 and the low bands) use the coarse alphabet; the others the fine.
constexpr Alphabet KeyBandAlphabet(int band) {
  return (band == 21 || band == 24 || band == 27 || band >= 30) ? Alphabet::kCoarse
                                                                : Alphabet::kFine;
}

// Key stream coding of band i: its alphabet, the table of its component, no
// after-run code.
constexpr BandCoding KeyBandCoding(int band) {
  const Alphabet a = KeyBandAlphabet(band);
  return {a, SelectTable(a, BandComponent(band)), false};
}

// Delta stream coding of band i: fine alphabet, table of its component, the
// after-run code.
constexpr BandCoding DeltaBandCoding(int band) {
  return {Alphabet::kFine, SelectTable(Alphabet::kFine, BandComponent(band)), true};
}

// Segment type byte the engine writes for band i of a key stream.
constexpr uint8_t KeySegmentType(int band) {
  const bool luma = BandComponent(band) == 0;
  return KeyBandAlphabet(band) == Alphabet::kCoarse
             ? (luma ? kSegmentCoarseLuma : kSegmentCoarseChroma)
             : (luma ? kSegmentFineLuma : kSegmentFineChroma);
}

// Reader side: the alphabet named by a type byte (0x81, 0x82 coarse; 0x83,
// 0x84 fine); the table comes from the band's component, whatever the type's
// luma/chroma bit says. Returns false for 0x8F and unknown bytes (the caller
// raises kUnknownSegmentType for unknown ones).
bool CodingFromSegmentType(uint8_t type, int band, BandCoding* out);

// Writes the items of a band of width × height coefficients, rows `stride`
// coefficients apart. Returns false when a coefficient is beyond the
// alphabet's range (|x| > 8736 in the fine alphabet; every 16-bit value fits
// the coarse one): the format cannot represent it, the band is cut short
// there and the stream must not be used. Nothing is written for an empty band.
bool WriteBandItems(BitWriter& w, const BandCoding& coding, const int16_t* band, int width,
                    int height, ptrdiff_t stride);

// Writes `count` zeros as runs (a band coded as all zeros), with the 65535
// flush. Writes nothing for count 0.
void WriteZeroRun(BitWriter& w, const BandCoding& coding, uint64_t count);

// Reads items into a band of width × height coefficients, rows `stride`
// coefficients apart, until width × height coefficients are covered. The
// caller clears the band beforehand: zero runs move the position and may
// write a zero at their first coefficient, nothing more. A run longer than
// what is left ends the band. On a reader fault the values decoded so far
// stay in place and the fault is returned (the reader keeps it); kNone when
// the band was filled. The reader is left exactly where reading one item at
// a time would leave it.
Fault ReadBandItems(BitReader& r, const BandCoding& coding, int16_t* band, int width, int height,
                    ptrdiff_t stride);

// The same, one item at a time through the reader (no table of whole items,
// no reading ahead): the plain reference that ReadBandItems must match in
// every result, band contents and reader state, kept for the comparison
// tests and fuzzing.
Fault ReadBandItemsByItem(BitReader& r, const BandCoding& coding, int16_t* band, int width, int height,
                          ptrdiff_t stride);

}  // namespace brantel::ondrel
