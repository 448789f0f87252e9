// The built-in outlined 7 x 9 bitmap font and the process-wide text zone.
//
// A line of text is rendered into the zone: one row of 16-bit entries per
// picture row the text covers (9 x vertical scale rows of zoneWidth entries).
// An entry reads in memory as chroma byte then luma byte, like a UYVY sample:
// 0x0000 transparent, 0xFF80 white (luma 255, chroma 128), 0x0080 black. The
// compositors of text.h copy a rendered zone into pictures.
//
// The zone is shared by the whole process and carries no lock: callers render
// and composite from one thread at a time (the display under its access lock).
#pragma once

#include <cstdint>

inline constexpr std::uint16_t kZoneTransparent = 0x0000;
inline constexpr std::uint16_t kZoneWhite = 0xFF80;
inline constexpr std::uint16_t kZoneBlack = 0x0080;

// One glyph of the table: present flag, then 7 x 9 cells row by row
// (0 transparent, 1 stroke, 2 outline). 256 bytes.
struct Glyph {
  int present;
  int cells[63];
};

struct TextZone {
  int zoneWidth = 0;        // entries per zone row (width of the target picture)
  int height = 0;           // height of the target picture
  void* reference = nullptr;  // the first setup argument, kept for the caller
  int charsPerLine = 0;     // zoneWidth / 7
  int linesPerPicture = 0;  // height / 9
  Glyph* glyphs = nullptr;  // 256 entries, one per 8-bit code; null if absent
  std::uint16_t* zone = nullptr;
  std::int64_t capacity = 0;  // entries allocated for zone
};

// The process-wide zone, created when the library loads with the glyph
// table; null only when that allocation failed ("Font not available").
TextZone* GetTextZone();

// Prepares the zone for a target of zoneWidth x height pixels and a vertical
// scale: it grows (never shrinks) to zoneWidth x 9 x verticalScale entries.
// When the allocation fails the zone is null and its capacity 0.
void SetupTextZone(void* reference, int zoneWidth, int height, int verticalScale);

// Renders one line (up to 256 characters; codes without a glyph advance by
// 7 x horizontalScale and draw nothing) and returns the zone, or null for a
// null text, a missing font or a missing zone. inverted != 0 draws black
// strokes with a white outline. Characters that would not fit whole are cut.
// Scales below 1 draw nothing. Rows beyond the zone's capacity are not drawn.
std::uint16_t* RenderTextZone(const char* text, int inverted, int horizontalScale, int verticalScale);
// The same with every glyph's rows in reverse order (bottom-up pictures).
std::uint16_t* RenderTextZoneFlipped(const char* text, int inverted, int horizontalScale, int verticalScale);
