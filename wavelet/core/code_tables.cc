// Canonical code tables A, B, C and the after-run lookup, built at compile
// time from their BITS/VALS definitions.
#include "ondrel_core/code_tables.h"

#include <cstddef>

#include "item_lookup.h"

namespace brantel::ondrel {
namespace {

// bits[len - 1] counts the codes of length len, and the sum of all sixteen counts is how many
// leading entries of vals are used.
struct TableDefinition {
  uint8_t bits[kMaxCodeLength];  // number of codes of length 1..16
  uint8_t vals[256];             // symbols in code order
};

// Coarse alphabet, all components (256 symbols).
constexpr TableDefinition kDefinitionA = {
    {0, 1, 2, 2, 6, 6, 4, 8, 5, 10, 10, 10, 13, 1, 1, 177},
    {127, 129, 252, 126, 130, 2,   124, 125, 131, 132, 253, 122, 123, 133, 134, 254, 255, 120, 121,
     135, 136, 3,   117, 118, 119, 137, 138, 139, 140, 114, 115, 116, 141, 142, 111, 112, 113, 143,
     144, 145, 146, 147, 148, 152, 102, 105, 106, 107, 108, 109, 110, 149, 150, 151, 100, 101, 103,
     104, 153, 154, 155, 156, 157, 158, 91,  93,  94,  95,  96,  97,  98,  99,  159, 160, 161, 162,
     164, 165, 167, 190, 79,  85,  92,  163, 166, 170, 171, 176, 177, 178, 189, 191, 77,  81,  84,
     86,  88,  89,  90,  168, 169, 172, 173, 179, 180, 181, 182, 187, 0,   66,  69,  71,  76,  87,
     174, 175, 183, 185, 188, 1,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,
     17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,
     36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,
     55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  67,  68,  70,  72,  73,  74,  75,  78,
     80,  82,  83,  128, 184, 186, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204,
     205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
     224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242,
     243, 244, 245, 246, 247, 248, 249, 250, 251}};

// Fine alphabet, luma (138 symbols).
constexpr TableDefinition kDefinitionB = {
    {0, 2, 1, 1, 3, 5, 6, 10, 14, 12, 23, 13, 4, 1, 0, 43},
    {31,  33,  65,  66,  30,  34,  67,  29,  35,  68,  69,  70,  28,  36,  71,  72,  73,  74,  27,
     37,  75,  76,  77,  78,  79,  80,  244, 245, 26,  38,  81,  82,  83,  84,  85,  86,  87,  88,
     89,  246, 247, 248, 25,  39,  90,  91,  92,  93,  94,  95,  96,  97,  98,  249, 23,  24,  40,
     41,  42,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 243,
     250, 21,  22,  43,  115, 116, 117, 118, 119, 120, 121, 122, 123, 242, 19,  20,  44,  240, 241,
     253, 17,  18,  45,  46,  47,  16,  14,  15,  48,  49,  239, 13,  50,  51,  54,  0,   1,   2,
     3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  52,  53,  55,  56,  57,  58,  59,  60,  61,
     62,  63,  64,  254, 255}};

// Fine alphabet, chroma (138 symbols).
constexpr TableDefinition kDefinitionC = {
    {0, 2, 0, 3, 1, 5, 8, 15, 20, 27, 25, 10, 11, 9, 1, 1},
    {31,  33,  30,  34,  65,  66,  29,  35,  67,  68,  69,  27,  28,  36,  37,  70,  71,  72,  73,
     25,  26,  38,  74,  75,  76,  77,  78,  79,  80,  81,  83,  246, 247, 253, 23,  24,  39,  40,
     41,  82,  84,  85,  86,  87,  88,  89,  91,  93,  94,  244, 245, 248, 249, 255, 20,  21,  22,
     42,  43,  44,  45,  90,  92,  95,  96,  97,  98,  99,  101, 102, 103, 107, 108, 114, 115, 117,
     118, 119, 243, 250, 254, 13,  15,  16,  17,  18,  19,  46,  47,  48,  49,  100, 104, 105, 106,
     109, 110, 111, 112, 113, 116, 120, 121, 122, 123, 242, 11,  12,  14,  50,  51,  53,  54,  56,
     240, 241, 2,   6,   7,   8,   9,   10,  52,  55,  57,  58,  62,  0,   1,   3,   4,   5,   59,
     60,  61,  63,  64,  239}};

// Canonical code assignment: the first code of the shortest length is all
// zeros, the next code of a length is the previous plus one, and moving to
// the next length doubles the running code.
constexpr CodeTable BuildTable(const TableDefinition& def) {
  // Produces three views of one code: per-symbol code and length for writing, a list in code order
  // with left-aligned codes for searching, and a direct lookup for codes of up to kLookupBits
  // bits.
  CodeTable t{};
  uint32_t code = 0;
  int k = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    // Worked trace with kDefinitionA's counts {0, 1, 2, ...}: length 1 has no codes, so code is
    // still 0 when it doubles to 00; the one length-2 code is 00, then code 01 doubles to 100; the
    // two length-3 codes are 100 and 101, then 110 doubles to 1100 for length 4.
    for (int i = 0; i < def.bits[len - 1]; ++i, ++k, ++code) {
      const uint8_t sym = def.vals[k];
      t.code[sym] = static_cast<uint16_t>(code);
      t.length[sym] = static_cast<uint8_t>(len);
      // Left-aligning to kMaxCodeLength bits lets codes of different lengths compare as plain
      // numbers; a length-2 code 10 becomes 10 followed by zeros.
      t.listCode[k] = static_cast<uint16_t>(code << (kMaxCodeLength - len));
      t.listSymbol[k] = sym;
      t.listLength[k] = static_cast<uint8_t>(len);
      // A short code owns every lookup index that starts with its bits: 2^(kLookupBits - len)
      // copies, each with the length in the high byte and the symbol in the low byte.
      if (len <= kLookupBits) {
        const uint32_t first = code << (kLookupBits - len);
        const uint32_t count = uint32_t{1} << (kLookupBits - len);
        for (uint32_t j = 0; j < count; ++j)
          t.lookup[first + j] = static_cast<uint16_t>(len << 8 | sym);
      }
    }
    // Doubling appends a 0 bit, so the first code of the next length follows the last code of this
    // one without sharing its prefix.
    code <<= 1;
  }
  // listCount bounds the searches over listCode, listSymbol and listLength.
  t.listCount = k;
  // The patterns past the last code of up to 14 bits: a search of the list.
  uint32_t base = 0;
  // Because the list is in code order, the last short code yields the largest end. base is its
  // left-aligned code plus the span it covers, which is the first 16-bit pattern the direct lookup
  // cannot resolve.
  for (int i = 0; i < k; ++i)
    if (t.listLength[i] <= kLookupBits) base = t.listCode[i] + (uint32_t{1} << (kMaxCodeLength - t.listLength[i]));
  // The second lookup holds at most 256 patterns. Since the tables are built in constant
  // evaluation, reaching this throw stops the build rather than failing at run time.
  if (0x10000 - base > 256) throw "too many long codes for the second lookup";
  t.longBase = static_cast<uint16_t>(base);
  for (uint32_t key = base; key < 0x10000; ++key) {
    // Binary search over the sorted listCode values. Rounding mid up lets lo = mid always make
    // progress, so the loop ends with lo == hi.
    int lo = 0, hi = k - 1;  // largest listCode <= key
    while (lo < hi) {
      const int mid = (lo + hi + 1) >> 1;
      if (t.listCode[mid] <= key) lo = mid; else hi = mid - 1;
    }
    // Stored at key - base, so the first long pattern is at index 0.
    t.longLookup[key - base] = static_cast<uint16_t>(t.listLength[lo] << 8 | t.listSymbol[lo]);
  }
  return t;
}

// One entry for each possible kLookupBits-bit window, resolved by a single index.
struct AfterRunTable {
  AfterRunEntry entries[1 << kLookupBits];
};

// The after-run code:
//   0 → +1, 10 → -1, 1100/1101 → ∓2, 11100/11101 → ∓3, 111100/111101 → ∓4,
//   1111100/1111101 → ∓5, 11111100/11111101 → ∓6 (0 last bit: negative),
//   1111111 + 6 bits a: a 6..31 → a - 38, a 33..58 → a - 26, a 0 → 10-bit
//   field, a 63 → 14-bit field, others unused (invalid).
constexpr AfterRunTable BuildAfterRunTable() {
  AfterRunTable t{};
  // Replicates an entry over every index that begins with the code's bits, as BuildTable does for
  // short codes.
  auto fill = [&t](uint32_t code, int len, AfterRunKind kind, int value) {
    const uint32_t first = code << (kLookupBits - len);
    const uint32_t count = uint32_t{1} << (kLookupBits - len);
    for (uint32_t j = 0; j < count; ++j)
      t.entries[first + j] = {static_cast<int16_t>(value), static_cast<uint8_t>(len), kind};
  };
  fill(0b0, 1, AfterRunKind::kValue, 1);
  fill(0b10, 2, AfterRunKind::kValue, -1);
  // m ones, a 0, then the sign bit (0 negative, 1 positive), for |v| = m.
  for (int m = 2; m <= 6; ++m) {
    // For m = 2, ones is 11 shifted left by two, giving 1100 (-2) and 1101 (+2), each of length 4.
    // For m = 6 the codes are eight bits long.
    const uint32_t ones = ((uint32_t{1} << m) - 1) << 2;
    fill(ones | 0b00, m + 2, AfterRunKind::kValue, -m);
    fill(ones | 0b01, m + 2, AfterRunKind::kValue, m);
  }
  for (uint32_t a = 0; a < 64; ++a) {
    // Seven 1 bits followed by the 6-bit a, 13 bits in all. With the listed ranges, a = 6 gives
    // -32, a = 31 gives -7, a = 33 gives 7 and a = 58 gives 32.
    const uint32_t code = 0x7Fu << 6 | a;
    if (a == 0)
      fill(code, 13, AfterRunKind::kField10, 0);
    else if (a == 63)
      fill(code, 13, AfterRunKind::kField14, 0);
    else if (a >= 6 && a <= 31)
      fill(code, 13, AfterRunKind::kValue, static_cast<int>(a) - 38);
    else if (a >= 33 && a <= 58)
      fill(code, 13, AfterRunKind::kValue, static_cast<int>(a) - 26);
    else
      fill(code, 13, AfterRunKind::kInvalid, 0);
  }
  return t;
}

// GetCodeTable indexes this array by the numeric value of TableId, so the order A, B, C must
// follow that enum.
constexpr CodeTable kTables[3] = {BuildTable(kDefinitionA), BuildTable(kDefinitionB),
                                  BuildTable(kDefinitionC)};
constexpr AfterRunTable kAfterRun = BuildAfterRunTable();

// One 64-bit entry for each value of the top kItemLookupBits bits of the stream.
struct ItemLookupTable {
  uint64_t entries[1 << kItemLookupBits];
};

template <typename First, typename Second>
constexpr ItemLookupTable BuildItemLookup(First first, Second second) {
  // Each index is placed at the top of a 32-bit window with zero bits below it. MakeLookupEntry
  // decodes the first item from that window and passes the rest to the second item's reader.
  ItemLookupTable t{};
  for (uint32_t i = 0; i < (uint32_t{1} << kItemLookupBits); ++i)
    t.entries[i] = detail::MakeLookupEntry(i << (32 - kItemLookupBits), first, second);
  return t;
}

// Each lambda binds one built table, so the item readers can be handed to BuildItemLookup as
// constants.
constexpr auto kCoarseItem = [](uint32_t w) { return detail::CoarseItemFromWindow(w, kTables[0]); };
constexpr auto kFineItemB = [](uint32_t w) { return detail::FineItemFromWindow(w, kTables[1]); };
constexpr auto kFineItemC = [](uint32_t w) { return detail::FineItemFromWindow(w, kTables[2]); };
constexpr auto kAfterRunItem = [](uint32_t w) { return detail::AfterRunItemFromWindow(w, kAfterRun.entries); };

// The second item of a table: read with `next`, or with the after-run code
// when the first is a run (delta streams).
template <typename Next>
constexpr auto Then(Next next) {
  // The second item uses the same reader whatever the first item was.
  return [next](uint32_t w, const detail::ItemCode&) { return next(w); };
}
template <typename Next>
constexpr auto ThenAfterRunCode(Next next) {
  return [next](uint32_t w, const detail::ItemCode& first) {
    // Any run as the first item, a flush included, sends the second item to the after-run code.
    return first.run != 0 ? kAfterRunItem(w) : next(w);
  };
}

// One variable per table: each is one constant evaluation, within the
// compilers' step limits.
constexpr ItemLookupTable kCoarseALookup = BuildItemLookup(kCoarseItem, Then(kCoarseItem));
constexpr ItemLookupTable kFineBLookup = BuildItemLookup(kFineItemB, Then(kFineItemB));
constexpr ItemLookupTable kFineCLookup = BuildItemLookup(kFineItemC, Then(kFineItemC));
constexpr ItemLookupTable kDeltaBLookup = BuildItemLookup(kFineItemB, ThenAfterRunCode(kFineItemB));
constexpr ItemLookupTable kDeltaCLookup = BuildItemLookup(kFineItemC, ThenAfterRunCode(kFineItemC));
// These begin in the after-run code, for the item just after a run, and read the following item
// with the plain fine reader of B or C.
constexpr ItemLookupTable kAfterRunBLookup = BuildItemLookup(kAfterRunItem, Then(kFineItemB));
constexpr ItemLookupTable kAfterRunCLookup = BuildItemLookup(kAfterRunItem, Then(kFineItemC));

// ItemLookup indexes this array by the numeric value of ItemLookupId, so the entries must follow
// that enum's order.
constexpr const ItemLookupTable* kItemLookups[static_cast<size_t>(ItemLookupId::kCount)] = {
    &kCoarseALookup, &kFineBLookup,     &kFineCLookup,     &kDeltaBLookup,
    &kDeltaCLookup,  &kAfterRunBLookup, &kAfterRunCLookup,
};

}  // namespace

// A reference to a compile-time table; nothing is built at run time.
const CodeTable& GetCodeTable(TableId id) { return kTables[static_cast<size_t>(id)]; }

const AfterRunEntry* AfterRunLookup() { return kAfterRun.entries; }

// Returns the entry array of the chosen lookup, for use by ReadBandItems.
const uint64_t* ItemLookup(ItemLookupId id) { return kItemLookups[static_cast<size_t>(id)]->entries; }

}  // namespace brantel::ondrel
