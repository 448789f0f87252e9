// Item decoding from a 32-bit window of stream bits: every item (a symbol's
// code and its extra bits, or an after-run code and its field) is at most 32
// bits long, so the next 32 bits tell everything about it. The band reader's
// fast loop decodes out of its bit register with these; the reader-based
// functions below consume the pieces with the reader's fault rules, so a
// stream that ends or meets a marker inside an item faults exactly where the
// reader says. The same functions build the pre-decoded lookup tables
// (code_tables.cc), at compile time.
#pragma once

#include "awmodel.h"
#include "code_tables.h"

namespace ondrel::detail {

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

// A value class escape of the coarse alphabet: e < n gives lo + e, else
// -hi + (e - n), with n = hi - lo + 1.
constexpr int32_t CoarseClassValue(uint32_t e, int32_t lo, int32_t hi) {
  const uint32_t n = static_cast<uint32_t>(hi - lo + 1);
  return e < n ? lo + static_cast<int32_t>(e) : -hi + static_cast<int32_t>(e - n);
}

// Fine alphabet run escapes, symbol 250 down to 239: base and extra bits.
struct FineRunEscape {
  uint16_t base;
  uint8_t bits;
};
inline constexpr FineRunEscape kFineRunEscapes[12] = {
    {60, 1},   {62, 2},   {66, 3},    {74, 4},    {90, 5},     {122, 6},
    {186, 7},  {314, 8},  {570, 9},   {1082, 10}, {2106, 14},  {18490, 16}};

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

constexpr ItemCode CoarseItemFromWindow(uint32_t window, const CodeTable& t) {
  const SymbolCode sc = PeekSymbol(window, t);
  const int s = sc.symbol;
  ItemCode c;
  c.codeLength = static_cast<uint8_t>(sc.length);
  if (s >= 5 && s <= 251 && s != 128) {
    c.value = s - 128;
    return c;
  }
  if (s >= 252) {
    c.run = static_cast<uint32_t>(s - 251);
    return c;
  }
  const int n = s == 2 ? 4 : s == 3 ? 8 : s == 4 ? 12 : s == 0 ? 8 : s == 1 ? 12 : 16;
  c.extraLength = static_cast<uint8_t>(n);
  const uint32_t e = FieldAfter(window, sc.length, n);
  switch (s) {
    case 2: c.run = 5 + e; break;
    case 3: c.run = 21 + e; break;
    case 4: c.run = 277 + e; break;
    case 0: c.value = CoarseClassValue(e, 124, 251); break;
    case 1: c.value = CoarseClassValue(e, 252, 2299); break;
    default /* 128 */: c.value = CoarseClassValue(e, 2300, 35067); break;
  }
  return c;
}

constexpr ItemCode FineItemFromWindow(uint32_t window, const CodeTable& t) {
  const SymbolCode sc = PeekSymbol(window, t);
  const int s = sc.symbol;
  ItemCode c;
  c.codeLength = static_cast<uint8_t>(sc.length);
  if (s <= 64) {
    c.invalid = s == 32;  // value 0 is not in the alphabet
    c.value = s - 32;
  } else if (s <= 123) {
    c.run = static_cast<uint32_t>(s - 64);
  } else if (s >= 239 && s <= 250) {
    const FineRunEscape& esc = kFineRunEscapes[250 - s];
    c.extraLength = esc.bits;
    c.run = esc.base + FieldAfter(window, sc.length, esc.bits);
  } else if (s == 255) {
    c.extraLength = 10;
    c.value = Field10Value(FieldAfter(window, sc.length, 10));
  } else if (s == 254) {
    c.extraLength = 14;
    c.value = Field14Value(FieldAfter(window, sc.length, 14));
  } else {
    c.invalid = true;  // 253 (and symbols outside the alphabet)
  }
  return c;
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

}  // namespace ondrel::detail
