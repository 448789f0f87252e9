// Item decoding from a 32-bit window of stream bits: every item (a symbol's
// code and its extra bits, or an after-run code and its field) is at most 32
// bits long, so the next 32 bits tell everything about it. The band reader's
// fast loop decodes out of its bit register with these; the reader-based
// functions below consume the pieces with the reader's fault rules, so a
// stream that ends or meets a marker inside an item faults exactly where the
// reader says. The same functions build the pre-decoded lookup tables
// (code_tables.cc), at compile time.
#pragma once

#include <array>

#include "ondrel_core/awmodel.h"
#include "ondrel_core/code_tables.h"

namespace brantel::ondrel::detail {

// No item is longer than this: a 16-bit code and a 16-bit field, or the
// 13-bit after-run escape and its 14-bit field.
inline constexpr int kMaxItemBits = 32;

// Value of the 10-bit field of symbol 255: f + 33 when bit 9 is clear, else
// f - 1056 (33..544, -544..-33).
constexpr int32_t Field10Value(uint32_t f) {
  return (f & 0x200) ? static_cast<int32_t>(f) - 1056 : static_cast<int32_t>(f) + 33;
}
// Value of the 14-bit field of symbol 254: f + 545 when bit 13 is clear, else
// f - 16928 (545..8736, -8736..-545).
constexpr int32_t Field14Value(uint32_t f) {
  return (f & 0x2000) ? static_cast<int32_t>(f) - 16928 : static_cast<int32_t>(f) + 545;
}

// Fine alphabet run escapes, symbol 250 down to 239: base and extra bits.
struct FineRunEscape {
  uint16_t base;
  uint8_t bits;
};
inline constexpr FineRunEscape kFineRunEscapes[12] = {
    {60, 1},   {62, 2},   {66, 3},    {74, 4},    {90, 5},     {122, 6},
    {186, 7},  {314, 8},  {570, 9},   {1082, 10}, {2106, 14},  {18490, 16}};

// What a symbol of an alphabet stands for, so that every symbol decodes the
// same way: f, the field of `extra` bits after the code (0 when none), gives
// a run of first + f, or a value first + f when f < count and f - beyond
// otherwise. A value class of the coarse alphabet from lo to hi (and -lo to
// -hi) has first = lo, count = hi - lo + 1, beyond = count + hi; a direct
// value v has first = v, count = 1.
enum class SymbolKind : uint8_t { kInvalid = 0, kValue, kRun };
struct SymbolItem {
  int32_t first = 0;
  int32_t beyond = 0;
  uint32_t count = 0;
  uint8_t extra = 0;
  SymbolKind kind = SymbolKind::kInvalid;
};
using SymbolItems = std::array<SymbolItem, 256>;

constexpr SymbolItem DirectValue(int v) { return {v, 0, 1, 0, SymbolKind::kValue}; }
constexpr SymbolItem ValueClass(int bits, int lo, int hi) {
  return {lo, hi - lo + 1 + hi, static_cast<uint32_t>(hi - lo + 1), static_cast<uint8_t>(bits), SymbolKind::kValue};
}
constexpr SymbolItem Run(int bits, int first) { return {first, 0, 0, static_cast<uint8_t>(bits), SymbolKind::kRun}; }

// Coarse alphabet: 5..251 but 128 values s - 128; 252..255 runs 1..4; 2, 3,
// 4 runs from 5, 21, 277 with 4, 8, 12 bits; 0, 1, 128 the value classes
// 124..251 (8 bits), 252..2299 (12 bits), 2300..35067 (16 bits).
constexpr SymbolItems BuildCoarseSymbols() {
  SymbolItems a{};
  for (int s = 5; s <= 251; ++s) a[s] = DirectValue(s - 128);
  for (int s = 252; s <= 255; ++s) a[s] = Run(0, s - 251);
  a[2] = Run(4, 5);
  a[3] = Run(8, 21);
  a[4] = Run(12, 277);
  a[0] = ValueClass(8, 124, 251);
  a[1] = ValueClass(12, 252, 2299);
  a[128] = ValueClass(16, 2300, 35067);
  return a;
}

// Fine alphabet: 0..64 values s - 32 (not 32: value 0 is not in the
// alphabet); 65..123 runs 1..59; 239..250 the run escapes; 255 and 254 the
// classes 33..544 (10 bits) and 545..8736 (14 bits); 253 and the symbols
// outside the alphabet invalid.
constexpr SymbolItems BuildFineSymbols() {
  SymbolItems a{};
  for (int s = 0; s <= 64; ++s)
    if (s != 32) a[s] = DirectValue(s - 32);
  for (int s = 65; s <= 123; ++s) a[s] = Run(0, s - 64);
  for (int i = 0; i < 12; ++i) a[250 - i] = Run(kFineRunEscapes[i].bits, kFineRunEscapes[i].base);
  a[255] = ValueClass(10, 33, 544);
  a[254] = ValueClass(14, 545, 8736);
  return a;
}

inline constexpr SymbolItems kCoarseSymbols = BuildCoarseSymbols();
inline constexpr SymbolItems kFineSymbols = BuildFineSymbols();

// One item as its window describes it. Bits past the end of the data (which
// read as 1) may make up part of it; the reader rejects such an item when it
// consumes the pieces.
struct ItemCode {
  uint8_t codeLength = 0;   // bits of the symbol or after-run code
  uint8_t extraLength = 0;  // bits of the field that follows it
  bool invalid = false;     // a code with no item (kInvalidSymbol once consumed)
  uint32_t run = 0;         // zero run (>= 1), or 0 for a value
  int32_t value = 0;
};

// The n bits of the window that follow the first `skip` (1 <= n, skip + n <= 32).
constexpr uint32_t FieldAfter(uint32_t window, int skip, int n) {
  return static_cast<uint32_t>((uint64_t{window} << skip) & 0xFFFFFFFFu) >> (32 - n);
}

// The item of the alphabet whose symbols are `symbols`, coded with table t.
constexpr ItemCode ItemFromWindow(uint32_t window, const CodeTable& t, const SymbolItems& symbols) {
  const SymbolCode sc = PeekSymbol(window, t);
  const SymbolItem& si = symbols[static_cast<size_t>(sc.symbol)];
  // The field; none when extra is 0 (a shift of the 32-bit rest by 32).
  const auto f = static_cast<uint32_t>(((uint64_t{window} << sc.length) & 0xFFFFFFFFu) >> (32 - si.extra));
  ItemCode c;
  c.codeLength = static_cast<uint8_t>(sc.length);
  c.extraLength = si.extra;
  c.invalid = si.kind == SymbolKind::kInvalid;
  if (si.kind == SymbolKind::kRun)
    c.run = static_cast<uint32_t>(si.first) + f;
  else if (si.kind == SymbolKind::kValue)
    c.value = f < si.count ? si.first + static_cast<int32_t>(f) : static_cast<int32_t>(f) - si.beyond;
  return c;
}

constexpr ItemCode CoarseItemFromWindow(uint32_t window, const CodeTable& t) {
  return ItemFromWindow(window, t, kCoarseSymbols);
}

constexpr ItemCode FineItemFromWindow(uint32_t window, const CodeTable& t) {
  return ItemFromWindow(window, t, kFineSymbols);
}

// `lookup` is AfterRunLookup() (passed in so tables can be built from it at
// compile time).
constexpr ItemCode AfterRunItemFromWindow(uint32_t window, const AfterRunEntry* lookup) {
  const AfterRunEntry& e = lookup[window >> (32 - kLookupBits)];
  ItemCode c;
  c.codeLength = e.length;
  switch (e.kind) {
    case AfterRunKind::kValue:
      c.value = e.value;
      break;
    case AfterRunKind::kField10:
      c.extraLength = 10;
      c.value = Field10Value(FieldAfter(window, e.length, 10));
      break;
    case AfterRunKind::kField14:
      c.extraLength = 14;
      c.value = Field14Value(FieldAfter(window, e.length, 14));
      break;
    case AfterRunKind::kInvalid:
      c.invalid = true;
      break;
  }
  return c;
}

// Consumes the item the window described: its code, then (when the code is
// valid) its field. Returns false on a reader fault, with kInvalidSymbol
// raised once an invalid code is consumed.
ONDREL_ALWAYS_INLINE bool ConsumeItem(BitReader& r, const ItemCode& c, Item& out) {
  if (!r.consume(c.codeLength)) return false;
  if (c.invalid) return r.setFault(Fault::kInvalidSymbol);
  if (c.extraLength != 0 && !r.consume(c.extraLength)) return false;
  out.run = c.run;
  out.value = c.value;
  return true;
}

ONDREL_ALWAYS_INLINE bool DecodeAfterRun(BitReader& r, Item& out) {
  return ConsumeItem(r, AfterRunItemFromWindow(r.peek32(), AfterRunLookup()), out);
}

ONDREL_ALWAYS_INLINE bool DecodeCoarseItem(BitReader& r, const CodeTable& t, Item& out) {
  return ConsumeItem(r, CoarseItemFromWindow(r.peek32(), t), out);
}

ONDREL_ALWAYS_INLINE bool DecodeFineItem(BitReader& r, const CodeTable& t, Item& out) {
  return ConsumeItem(r, FineItemFromWindow(r.peek32(), t), out);
}

}  // namespace brantel::ondrel::detail
