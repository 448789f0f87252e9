// The engine's fixed Huffman code tables and the after-run code.
//
// Tables A (coarse alphabet), B (fine alphabet, luma) and C (fine alphabet,
// chroma) are canonical codes given as BITS (codes per length 1..16) and VALS
// (symbols in code order). They are built at compile time into immutable
// tables shared by every engine instance: nothing here is mutable state.
#pragma once

#include <cstdint>

namespace brantel::ondrel {

enum class TableId : uint8_t { kA = 0, kB = 1, kC = 2 };

inline constexpr int kLookupBits = 14;  // direct lookup on the next 14 bits
inline constexpr int kMaxCodeLength = 16;

struct CodeTable {
  // Encoding view: code (right-aligned) and length per symbol; length 0 for
  // symbols not in the table.
  uint16_t code[256];
  uint8_t length[256];
  // Decoding view: indexed by the next 14 stream bits; entry = length << 8 |
  // symbol for codes of up to 14 bits, 0 where the code is longer.
  uint16_t lookup[1 << kLookupBits];
  // Every code left-aligned to 16 bits, ascending, with its symbol and length.
  uint16_t listCode[256];
  uint8_t listSymbol[256];
  uint8_t listLength[256];
  int listCount;
  // Codes longer than 14 bits come last and fill the 16-bit patterns from
  // longBase up: indexed by pattern - longBase, entry = length << 8 | symbol
  // of the largest code not above the pattern (so the unused all-ones
  // pattern reads as the last code).
  uint16_t longBase;
  uint16_t longLookup[256];
};

// The built table A, B or C.
const CodeTable& GetCodeTable(TableId id);

struct SymbolCode {
  int length;
  int symbol;
};

// The symbol whose code starts the window (the next 32 stream bits, first
// bit in bit 31): one lookup on the top 14 bits, a second one on the top 16
// bits for the codes of 15 and 16 bits.
constexpr SymbolCode PeekSymbol(uint32_t window, const CodeTable& t) {
  // Both lookups, then a choice without a branch (the second index is only
  // meaningful when the first lookup is 0; the mask keeps it in the table).
  const uint16_t shortCode = t.lookup[window >> (32 - kLookupBits)];
  const uint16_t longCode = t.longLookup[((window >> 16) - t.longBase) & 0xFF];
  const uint16_t e = shortCode != 0 ? shortCode : longCode;
  return {e >> 8, e & 0xFF};
}

// The after-run code (fine alphabet, delta streams): a fixed prefix code for
// the nonzero value that follows a zero run. Decoded through a 14-bit lookup.
enum class AfterRunKind : uint8_t {
  kInvalid = 0,  // no code, or an unused 6-bit pattern after 1111111
  kValue,        // value is the coefficient
  kField10,      // 1111111 000000: a 10-bit field follows (as for symbol 255)
  kField14,      // 1111111 111111: a 14-bit field follows (as for symbol 254)
};
struct AfterRunEntry {
  int16_t value;
  uint8_t length;  // bits of the code, up to 13
  AfterRunKind kind;
};
// 2^14 entries indexed by the next 14 stream bits.
const AfterRunEntry* AfterRunLookup();

}  // namespace brantel::ondrel
