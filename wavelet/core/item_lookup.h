// Pre-decoded items for the band reader's fast loop. A table is indexed by
// the next kItemLookupBits stream bits; its entry holds the one or two whole
// items (codes and fields) that those bits begin with, so most items cost a
// share of one lookup. Items that do not fit (long codes, escapes with long
// fields, long runs) and invalid codes are left to the window decoders of
// item_decoder.h. The tables are built at compile time (code_tables.cc).
//
// Entry (64 bits):
//   bits 0-5    bits of the entry's items together; bit 5 is always 0, so
//               the entry is its own shift count. 0: no item fits.
//   bits 6-10   bits of the first item
//   bits 11-26  low 16 bits of the first item's value (0 for a run)
//   bits 27-42  low 16 bits of the second item's value (0 for a run, or
//               when the entry holds one item)
//   bits 43-52  coefficients the first item covers (1 for a value)
//   bits 53-62  coefficients both items cover
//   bit  63     the last item is a run: in a delta stream the next item is
//               in the after-run code
#pragma once

#include <cstdint>

#include "ondrel_core/item_decoder.h"

namespace brantel::ondrel {

inline constexpr int kItemLookupBits = 12;
// Longest run (and longest pair) an entry holds: 10-bit advances.
inline constexpr uint32_t kItemLookupMaxAdvance = 1023;

constexpr int LookupLength(uint64_t e) { return static_cast<int>(e & 31); }
constexpr int LookupFirstLength(uint64_t e) { return static_cast<int>((e >> 6) & 31); }
constexpr int16_t LookupFirstValue(uint64_t e) { return static_cast<int16_t>(static_cast<uint16_t>(e >> 11)); }
constexpr int16_t LookupSecondValue(uint64_t e) { return static_cast<int16_t>(static_cast<uint16_t>(e >> 27)); }
constexpr uint32_t LookupFirstAdvance(uint64_t e) { return static_cast<uint32_t>(e >> 43) & 0x3FF; }
constexpr uint32_t LookupBothAdvance(uint64_t e) { return static_cast<uint32_t>(e >> 53) & 0x3FF; }
constexpr bool LookupEndsWithRun(uint64_t e) { return (e >> 63) != 0; }

// The codes the tables read items with. A table's second item is read with
// the code that follows its first: in delta streams the after-run code after
// a run and the table after a value.
enum class ItemLookupId : uint8_t {
  kCoarseA = 0,   // coarse alphabet, table A
  kFineB,         // fine alphabet, key streams
  kFineC,
  kDeltaB,        // fine alphabet, delta streams: first item from the table
  kDeltaC,
  kAfterRunB,     // delta streams: first item in the after-run code
  kAfterRunC,
  kCount
};

const uint64_t* ItemLookup(ItemLookupId id);

namespace detail {

constexpr bool FitsLookup(const ItemCode& c, int bits) {
  return !c.invalid && c.codeLength + c.extraLength <= bits &&
         (c.run == 0 || c.run <= kItemLookupMaxAdvance);
}

// Entry for the window w (the index followed by zeros): first(w) decodes the
// first item, second(w', firstItem) the item after it from the remaining bits.
template <typename First, typename Second>
constexpr uint64_t MakeLookupEntry(uint32_t w, First first, Second second) {
  const ItemCode a = first(w);
  if (!FitsLookup(a, kItemLookupBits)) return 0;
  const int lengthA = a.codeLength + a.extraLength;
  const uint64_t advanceA = a.run != 0 ? a.run : 1;
  const auto valueA = static_cast<uint16_t>(a.run != 0 ? 0 : a.value);
  uint64_t length = static_cast<uint64_t>(lengthA);
  uint64_t advance = advanceA;
  uint16_t valueB = 0;
  bool endsWithRun = a.run != 0;
  if (lengthA < kItemLookupBits) {
    const ItemCode b = second(w << lengthA, a);
    if (FitsLookup(b, kItemLookupBits - lengthA) &&
        advanceA + (b.run != 0 ? b.run : 1) <= kItemLookupMaxAdvance) {
      length += static_cast<uint64_t>(b.codeLength + b.extraLength);
      advance += b.run != 0 ? b.run : 1;
      valueB = static_cast<uint16_t>(b.run != 0 ? 0 : b.value);
      endsWithRun = b.run != 0;
    }
  }
  return length | static_cast<uint64_t>(lengthA) << 6 | uint64_t{valueA} << 11 | uint64_t{valueB} << 27 |
         advanceA << 43 | advance << 53 | uint64_t{endsWithRun} << 63;
}

}  // namespace detail
}  // namespace brantel::ondrel
