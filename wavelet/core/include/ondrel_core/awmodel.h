// The symbol model: coarse and fine alphabets over the code tables, their
// escapes, the after-run code, and the coding of single items (one zero run
// or one nonzero value).
//
// Coarse alphabet (table A): values -123..123 direct, escapes for value
// classes up to |v| = 35067, runs 1..4 direct and escapes up to 4372 (longer
// runs are written as chunks of 4372). Fine alphabet (table B luma, C chroma):
// values -32..32 direct, escapes 255 (|v| 33..544) and 254 (|v| 545..8736),
// runs 1..59 direct and escapes up to 65535 as written (84025 readable).
#pragma once

#include <cstdint>

#include "ondrel_core/bstream.h"
#include "ondrel_core/code_tables.h"

namespace brantel::ondrel {

enum class Alphabet : uint8_t { kCoarse = 0, kFine = 1 };

inline constexpr int kCoarseMaxMagnitude = 35067;
inline constexpr int kFineMaxMagnitude = 8736;
// A zero run that reaches this length is emitted at once and counting restarts.
inline constexpr uint32_t kRunFlushLength = 65535;
// Longest coarse run written as one item; longer runs are chunked.
inline constexpr uint32_t kCoarseMaxRun = 4372;

// The table for an alphabet and a component (0 luma, 1 U, 2 V): coarse → A;
// fine → B for luma, C for chroma.
constexpr TableId SelectTable(Alphabet alphabet, int component) {
  return alphabet == Alphabet::kCoarse ? TableId::kA
                                       : (component == 0 ? TableId::kB : TableId::kC);
}

// True when |v| fits the alphabet (and v is nonzero).
constexpr bool IsCodableValue(Alphabet alphabet, int v) {
  const int m = v < 0 ? -v : v;
  return m != 0 && m <= (alphabet == Alphabet::kCoarse ? kCoarseMaxMagnitude : kFineMaxMagnitude);
}

// ---- writing ---------------------------------------------------------------

// Puts the code of symbol s of the table (which must contain it).
inline void EncodeSymbol(BitWriter& w, const CodeTable& t, int s) {
  w.putBits(t.length[s], t.code[s]);
}

// A zero run of 1 or more. Coarse: any length (chunks of 4372 while more than
// 4372 remain). Fine: 1 to 65535 (the caller applies the 65535 flush).
// Returns false (writing nothing) for a fine run of 0 or above 65535.
bool EncodeRun(BitWriter& w, Alphabet alphabet, const CodeTable& t, uint32_t run);

// A nonzero value with the table code. Returns false (writing nothing) when
// v is 0 or beyond the alphabet's range.
bool EncodeValue(BitWriter& w, Alphabet alphabet, const CodeTable& t, int v);

// A nonzero value with the after-run code (fine alphabet, delta streams).
// Returns false (writing nothing) when v is 0 or |v| > 8736.
bool EncodeValueAfterRun(BitWriter& w, int v);

// ---- reading ---------------------------------------------------------------

// The next symbol of the table, its code consumed; -1 on a reader fault.
// One lookup on the next 14 bits; codes of 15 and 16 bits go through the
// binary search of the left-aligned code list.
ONDREL_ALWAYS_INLINE int DecodeSymbol(BitReader& r, const CodeTable& t) {
  const SymbolCode sc = PeekSymbol(r.peek32(), t);
  return r.consume(sc.length) ? sc.symbol : -1;
}

// One decoded item: a zero run (run >= 1) or a nonzero value (run == 0).
// Coarse values may reach ±35067; storing them as 16-bit coefficients keeps
// the low 16 bits.
struct Item {
  uint32_t run;
  int32_t value;
};

// Reads one item: a symbol of the table and its extra bits, or, when
// afterRun is set (fine alphabet only), a value in the after-run code.
// Returns false on a reader fault (fault() tells which; kInvalidSymbol for
// symbol 253 of the fine alphabet or an unused after-run pattern).
bool DecodeItem(BitReader& r, Alphabet alphabet, const CodeTable& t, bool afterRun, Item& out);

}  // namespace brantel::ondrel
