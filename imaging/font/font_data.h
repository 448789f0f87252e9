// The bitmap font's source data: one glyph for each printable code from 33
// ('!') to 126 ('~'), in code order, 9 rows from the top. A row holds eight
// 4-bit cells, the most significant nibble first (0 transparent, 1 stroke,
// 2 outline); only the first seven are drawn, so the advance is 7 pixels.
#pragma once

#include <cstdint>

namespace brantel::vidora {

inline constexpr int kFontFirstCode = 33;
inline constexpr int kFontGlyphCount = 94;
inline constexpr int kGlyphRows = 9;
inline constexpr int kGlyphColumns = 7;

extern const std::uint32_t kFontRows[kFontGlyphCount][kGlyphRows];

}  // namespace brantel::vidora
