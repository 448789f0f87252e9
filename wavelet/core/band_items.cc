// Scan-order coding of one band as zero runs and values.
#include "ondrel_core/band_items.h"

#include "ondrel_core/item_decoder.h"
#include "item_lookup.h"

namespace brantel::ondrel {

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
        if (++run == kRunFlushLength) {
          EncodeRun(w, a, t, run);
          run = 0;
          afterRun = false;
        }
        continue;
      }
      if (run > 0) {
        EncodeRun(w, a, t, run);
        run = 0;
        afterRun = afterRunCode;
      }
      const bool written = afterRun ? EncodeValueAfterRun(w, v) : EncodeValue(w, a, t, v);
      if (!written) return false;
      afterRun = false;
    }
  }
  if (run > 0) EncodeRun(w, a, t, run);
  return true;
}

namespace {

// Where the next coefficient goes: column x of the current row. Runs move
// on by additions and one step per row crossed, never by division.
struct RowCursor {
  int16_t* row;
  size_t x = 0;
  size_t width;
  ptrdiff_t stride;
  size_t rowsLeft;  // rows after the current one

  ONDREL_ALWAYS_INLINE void store(int16_t v) { row[x] = v; }

  // Moves past n coefficients; false once the band is covered (a run longer
  // than what is left ends the band).
  ONDREL_ALWAYS_INLINE bool advance(size_t n) {
    x += n;
    return x < width || nextRows();
  }
  // x is at or past the row's end: moves to the row that holds it.
  bool nextRows() {
    do {
      if (rowsLeft == 0) return false;
      x -= width;
      row += stride;
      --rowsLeft;
    } while (x >= width);
    return true;
  }
};

// Item by item through the reader and its fault rules, to the end of the
// band or the first fault. afterRun: the next item is in the after-run code.
template <Alphabet kAlphabet, bool kAfterRunCode>
Fault ReadItemsExact(BitReader& reader, const CodeTable& t, RowCursor& c, bool afterRun) {
  BitReader r = reader;
  Item item{};
  for (;;) {
    bool ok;
    if constexpr (kAlphabet == Alphabet::kCoarse) {
      ok = detail::DecodeCoarseItem(r, t, item);
    } else if constexpr (kAfterRunCode) {
      ok = afterRun ? detail::DecodeAfterRun(r, item) : detail::DecodeFineItem(r, t, item);
    } else {
      ok = detail::DecodeFineItem(r, t, item);
    }
    if (!ok) break;
    if (item.run != 0) {
      if constexpr (kAfterRunCode) afterRun = item.run != kRunFlushLength;
      if (!c.advance(item.run)) break;
      continue;
    }
    c.store(static_cast<int16_t>(static_cast<uint16_t>(item.value)));
    if constexpr (kAfterRunCode) afterRun = false;
    if (!c.advance(1)) break;
  }
  reader = r;
  return r.fault();
}

// The fast loop: items out of a 64-bit register refilled a word at a time
// from the words before the next marker (or the end), so no item can fault
// there but on an invalid code; most items come in pairs from one table
// lookup. The last bits before the marker or the end, where faults are
// possible, go item by item through the reader. Zero runs write a zero at
// their first coefficient (the band is clear already), so values and runs
// take the same path.
template <Alphabet kAlphabet, bool kAfterRunCode>
Fault ReadItemsFast(BitReader& reader, const CodeTable& t, const uint64_t* items, const uint64_t* afterRunItems,
                    RowCursor& cursor) {
  RowCursor c = cursor;  // a local, so that it stays in registers
  const uint8_t* const in = reader.data();
  const size_t end = reader.dataEnd();
  BitReader::Bulk b = reader.takeBulk();
  while (b.count < 32 && b.pos < end) {
    b.bits |= uint64_t{LoadWordLE(in + 4 * b.pos)} << (32 - b.count);
    b.count += 32;
    ++b.pos;
  }
  const uint64_t* table = items;
  bool more = true;
  // The register holds at least 32 bits, the longest item, at each lookup;
  // after each one a refill without a branch (its outcome would follow the
  // data) tops it up from the next word while there is one before `end`.
  // A pair's lookup of the next entry does not wait for that refill: the
  // pair leaves at least 20 bits, more than an index.
  if (b.count >= 32 && b.pos < end) {
    uint64_t e = table[b.bits >> (64 - kItemLookupBits)];
    for (;;) {
      const size_t xEnd = c.x + LookupBothAdvance(e);
      uint64_t shifted;
      if (LookupLength(e) != 0 && xEnd < c.width) [[likely]] {
        // Both items inside the row: no row or band end to watch.
        shifted = b.bits << (e & 63);  // the length (bit 5 is 0)
        b.count -= LookupLength(e);
        if constexpr (kAfterRunCode) table = LookupEndsWithRun(e) ? afterRunItems : items;
        const uint64_t next = table[shifted >> (64 - kItemLookupBits)];
        c.row[c.x] = LookupFirstValue(e);
        c.row[c.x + LookupFirstAdvance(e)] = LookupSecondValue(e);
        c.x = xEnd;
        e = next;
      } else if (LookupLength(e) != 0) {
        // The items reach the row's end: the first alone, through the cursor.
        const int n = LookupFirstLength(e);
        shifted = b.bits << n;
        b.count -= n;
        c.store(LookupFirstValue(e));
        if constexpr (kAfterRunCode) table = LookupFirstValue(e) == 0 ? afterRunItems : items;
        if (!c.advance(LookupFirstAdvance(e))) {
          b.bits = shifted;
          more = false;
          break;
        }
        e = 0;  // looked up after the refill
      } else {
        const auto window = static_cast<uint32_t>(b.bits >> 32);
        detail::ItemCode item;
        if constexpr (kAlphabet == Alphabet::kCoarse) {
          item = detail::CoarseItemFromWindow(window, t);
        } else if constexpr (kAfterRunCode) {
          item = table == afterRunItems ? detail::AfterRunItemFromWindow(window, AfterRunLookup())
                                        : detail::FineItemFromWindow(window, t);
        } else {
          item = detail::FineItemFromWindow(window, t);
        }
        if (item.invalid) {
          // The code is consumed, then the fault raised.
          b.bits <<= item.codeLength;
          b.count -= item.codeLength;
          reader.putBulk(b);
          cursor = c;
          reader.setFault(Fault::kInvalidSymbol);
          return reader.fault();
        }
        const int n = item.codeLength + item.extraLength;
        shifted = b.bits << n;
        b.count -= n;
        if (item.run != 0) {
          if constexpr (kAfterRunCode) table = item.run != kRunFlushLength ? afterRunItems : items;
          more = c.advance(item.run);
        } else {
          c.store(static_cast<int16_t>(static_cast<uint16_t>(item.value)));
          if constexpr (kAfterRunCode) table = items;
          more = c.advance(1);
        }
        if (!more) {
          b.bits = shifted;
          break;
        }
        e = 0;
      }
      const uint64_t word = LoadWordLE(in + 4 * b.pos);
      const uint64_t low = b.count < 32;
      b.bits = shifted | ((word << ((32 - b.count) & 63)) & (0 - low));
      b.pos += low;
      b.count += static_cast<int>(low << 5);
      if (b.pos == end) break;
      if (e == 0) e = table[b.bits >> (64 - kItemLookupBits)];
    }
  }
  reader.putBulk(b);
  cursor = c;
  if (!more) return Fault::kNone;
  return ReadItemsExact<kAlphabet, kAfterRunCode>(reader, t, cursor, kAfterRunCode && table == afterRunItems);
}

}  // namespace

Fault ReadBandItems(BitReader& r, const BandCoding& coding, int16_t* band, int width, int height,
                    ptrdiff_t stride) {
  if (!r.ok()) return r.fault();
  if (width <= 0 || height <= 0) return Fault::kNone;
  const CodeTable& t = GetCodeTable(coding.table);
  RowCursor c{band, 0, static_cast<size_t>(width), stride, static_cast<size_t>(height) - 1};
  const bool tableB = coding.table == TableId::kB;
  if (coding.alphabet == Alphabet::kCoarse) {
    // The pre-decoded items are those of table A, the coarse alphabet's.
    if (coding.table == TableId::kA)
      return ReadItemsFast<Alphabet::kCoarse, false>(r, t, ItemLookup(ItemLookupId::kCoarseA), nullptr, c);
    return ReadItemsExact<Alphabet::kCoarse, false>(r, t, c, false);
  }
  if (coding.table == TableId::kA) {
    if (coding.afterRunCode) return ReadItemsExact<Alphabet::kFine, true>(r, t, c, false);
    return ReadItemsExact<Alphabet::kFine, false>(r, t, c, false);
  }
  if (coding.afterRunCode)
    return ReadItemsFast<Alphabet::kFine, true>(r, t, ItemLookup(tableB ? ItemLookupId::kDeltaB : ItemLookupId::kDeltaC),
                                                ItemLookup(tableB ? ItemLookupId::kAfterRunB : ItemLookupId::kAfterRunC),
                                                c);
  return ReadItemsFast<Alphabet::kFine, false>(r, t, ItemLookup(tableB ? ItemLookupId::kFineB : ItemLookupId::kFineC),
                                               nullptr, c);
}

Fault ReadBandItemsByItem(BitReader& r, const BandCoding& coding, int16_t* band, int width, int height,
                          ptrdiff_t stride) {
  if (!r.ok()) return r.fault();
  if (width <= 0 || height <= 0) return Fault::kNone;
  const CodeTable& t = GetCodeTable(coding.table);
  RowCursor c{band, 0, static_cast<size_t>(width), stride, static_cast<size_t>(height) - 1};
  if (coding.alphabet == Alphabet::kCoarse) return ReadItemsExact<Alphabet::kCoarse, false>(r, t, c, false);
  if (coding.afterRunCode) return ReadItemsExact<Alphabet::kFine, true>(r, t, c, false);
  return ReadItemsExact<Alphabet::kFine, false>(r, t, c, false);
}

}  // namespace brantel::ondrel
