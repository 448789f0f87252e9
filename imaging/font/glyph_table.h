// Building the 256-entry glyph table from the font data.
#pragma once

#include "vidora/font.h"

namespace brantel::vidora {

// Allocates and fills the table (codes 33 to 126 present, every other code
// absent); null when the allocation fails. Released with delete[].
Glyph* BuildGlyphTable();

}  // namespace brantel::vidora
