// The glyph table: cell (row r, column c) of a glyph is nibble c of its row r,
// the most significant nibble first; the eighth nibble of each row is dropped.
#include "font/glyph_table.h"

#include <new>

#include "font/font_data.h"

namespace brantel::vidora {

static_assert(sizeof(Glyph) == 256, "a glyph entry is 256 bytes");

Glyph* BuildGlyphTable() {
  Glyph* table = new (std::nothrow) Glyph[256]();
  if (!table) return nullptr;
  for (int g = 0; g < kFontGlyphCount; ++g) {
    Glyph& glyph = table[kFontFirstCode + g];
    for (int r = 0; r < kGlyphRows; ++r)
      for (int c = 0; c < kGlyphColumns; ++c)
        glyph.cells[r * kGlyphColumns + c] = static_cast<int>((kFontRows[g][r] >> (28 - 4 * c)) & 0xF);
    glyph.present = 1;
  }
  return table;
}

}  // namespace brantel::vidora
