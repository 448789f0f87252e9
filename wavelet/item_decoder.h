// Inline item decoding for the band reader's inner loop (one instantiation per
// alphabet, so the symbol dispatch is a single switch). DecodeItem() in
// awmodel.h is the out-of-line entry for other callers.
#pragma once

#include "awmodel.h"
#include "code_tables.h"

namespace ondrel::detail {

// Value of the 10-bit field of symbol 255: f + 33 when bit 9 is clear, else
// f - 1056 (33..544, -544..-33).
inline int32_t Field10Value(uint32_t f) {
  return (f & 0x200) ? static_cast<int32_t>(f) - 1056 : static_cast<int32_t>(f) + 33;
}
// Value of the 14-bit field of symbol 254: f + 545 when bit 13 is clear, else
// f - 16928 (545..8736, -8736..-545).
inline int32_t Field14Value(uint32_t f) {
  return (f & 0x2000) ? static_cast<int32_t>(f) - 16928 : static_cast<int32_t>(f) + 545;
}

// A value class escape of the coarse alphabet: e < n gives lo + e, else
// -hi + (e - n), with n = hi - lo + 1.
inline int32_t CoarseClassValue(uint32_t e, int32_t lo, int32_t hi) {
  const uint32_t n = static_cast<uint32_t>(hi - lo + 1);
  return e < n ? lo + static_cast<int32_t>(e) : -hi + static_cast<int32_t>(e - n);
}

ONDREL_ALWAYS_INLINE bool DecodeAfterRun(BitReader& r, Item& out) {
  const AfterRunEntry& e = AfterRunLookup()[r.peek32() >> (32 - kLookupBits)];
  if (!r.consume(e.length)) return false;
  out.run = 0;
  switch (e.kind) {
    case AfterRunKind::kValue:
      out.value = e.value;
      return true;
    case AfterRunKind::kField10: {
      const uint32_t f = r.getBits(10);
      out.value = Field10Value(f);
      return r.ok();
    }
    case AfterRunKind::kField14: {
      const uint32_t f = r.getBits(14);
      out.value = Field14Value(f);
      return r.ok();
    }
    case AfterRunKind::kInvalid:
      break;
  }
  return r.setFault(Fault::kInvalidSymbol);
}

ONDREL_ALWAYS_INLINE bool DecodeCoarseItem(BitReader& r, const CodeTable& t, Item& out) {
  const int s = DecodeSymbol(r, t);
  if (s < 0) return false;
  out.run = 0;
  if (s >= 5 && s <= 251 && s != 128) {
    out.value = s - 128;
    return true;
  }
  switch (s) {
    case 252: case 253: case 254: case 255:
      out.run = static_cast<uint32_t>(s - 251);
      return true;
    case 2: out.run = 5 + r.getBits(4); break;
    case 3: out.run = 21 + r.getBits(8); break;
    case 4: out.run = 277 + r.getBits(12); break;
    case 0: out.value = CoarseClassValue(r.getBits(8), 124, 251); break;
    case 1: out.value = CoarseClassValue(r.getBits(12), 252, 2299); break;
    default /* 128 */: out.value = CoarseClassValue(r.getBits(16), 2300, 35067); break;
  }
  if (!r.ok()) {
    out.run = 0;
    return false;
  }
  return true;
}

// Fine alphabet run escapes, symbol 250 down to 239: base and extra bits.
struct FineRunEscape {
  uint16_t base;
  uint8_t bits;
};
inline constexpr FineRunEscape kFineRunEscapes[12] = {
    {60, 1},   {62, 2},   {66, 3},    {74, 4},    {90, 5},     {122, 6},
    {186, 7},  {314, 8},  {570, 9},   {1082, 10}, {2106, 14},  {18490, 16}};

ONDREL_ALWAYS_INLINE bool DecodeFineItem(BitReader& r, const CodeTable& t, Item& out) {
  const int s = DecodeSymbol(r, t);
  if (s < 0) return false;
  out.run = 0;
  if (s <= 64) {
    if (s == 32) return r.setFault(Fault::kInvalidSymbol);  // not in the alphabet
    out.value = s - 32;
    return true;
  }
  if (s <= 123) {
    out.run = static_cast<uint32_t>(s - 64);
    return true;
  }
  if (s >= 239 && s <= 250) {
    const FineRunEscape& esc = kFineRunEscapes[250 - s];
    const uint32_t e = r.getBits(esc.bits);
    if (!r.ok()) return false;
    out.run = esc.base + e;
    return true;
  }
  if (s == 255) {
    out.value = Field10Value(r.getBits(10));
    return r.ok();
  }
  if (s == 254) {
    out.value = Field14Value(r.getBits(14));
    return r.ok();
  }
  return r.setFault(Fault::kInvalidSymbol);  // 253 (and symbols outside the alphabet)
}

}  // namespace ondrel::detail
