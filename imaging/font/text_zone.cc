// The process-wide text zone: set up for a target picture, then one line of
// text rendered into it at a time.
#include <algorithm>
#include <cstring>
#include <new>

#include "font/glyph_table.h"
#include "vidora/font.h"

namespace {

using brantel::vidora::BuildGlyphTable;

constexpr int kGlyphWidth = 7;
constexpr int kGlyphHeight = 9;
constexpr std::size_t kMaxTextLength = 256;
// Far beyond any picture (a 16384-wide zone at scale 64); larger requests fail.
constexpr std::int64_t kMaxZoneEntries = std::int64_t{1} << 26;

// Owns the record and what it points to; lives from load to unload.
struct ZoneHolder {
  TextZone* record = nullptr;
  ZoneHolder() {
    record = new (std::nothrow) TextZone();
    if (record) record->glyphs = BuildGlyphTable();
  }
  ~ZoneHolder() {
    if (!record) return;
    delete[] record->zone;
    delete[] record->glyphs;
    delete record;
  }
};

ZoneHolder& Holder() {
  static ZoneHolder holder;
  return holder;
}

// Created when the library loads, not at the first text call.
[[maybe_unused]] const TextZone* const kCreatedAtLoad = Holder().record;

std::uint16_t* Render(const char* text, int inverted, int horizontalScale, int verticalScale, bool flipped) {
  TextZone* tz = GetTextZone();
  if (!text || !tz || !tz->zone) return nullptr;
  const std::size_t length = strnlen(text, kMaxTextLength);
  std::fill_n(tz->zone, tz->capacity, kZoneTransparent);
  if (!tz->glyphs || horizontalScale < 1 || verticalScale < 1 || tz->zoneWidth < 1) return tz->zone;

  const std::uint16_t stroke = inverted ? kZoneBlack : kZoneWhite;
  const std::uint16_t outline = inverted ? kZoneWhite : kZoneBlack;
  // Rows the zone holds: setup was for its own vertical scale, so a larger
  // scale here draws only the rows that fit.
  const std::int64_t zoneRows = tz->capacity / tz->zoneWidth;
  const std::int64_t advance = static_cast<std::int64_t>(kGlyphWidth) * horizontalScale;
  std::int64_t x = 0;
  for (std::size_t i = 0; i < length; ++i, x += advance) {
    if (x >= tz->zoneWidth - advance) break;
    unsigned code = static_cast<unsigned char>(text[i]);
    if (code >= 128) code = 32;
    const Glyph& glyph = tz->glyphs[code];
    if (!glyph.present) continue;
    for (int r = 0; r < kGlyphHeight; ++r) {
      const int* cells = glyph.cells + (flipped ? kGlyphHeight - 1 - r : r) * kGlyphWidth;
      for (int c = 0; c < kGlyphWidth; ++c) {
        if (cells[c] == 0) continue;
        const std::uint16_t value = cells[c] == 1 ? stroke : outline;
        for (std::int64_t y = static_cast<std::int64_t>(r) * verticalScale;
             y < static_cast<std::int64_t>(r + 1) * verticalScale && y < zoneRows; ++y)
          std::fill_n(tz->zone + y * tz->zoneWidth + x + static_cast<std::int64_t>(c) * horizontalScale,
                      horizontalScale, value);
      }
    }
  }
  return tz->zone;
}

}  // namespace

TextZone* GetTextZone() { return Holder().record; }

void SetupTextZone(void* reference, int zoneWidth, int height, int verticalScale) {
  TextZone* tz = GetTextZone();
  if (!tz) return;
  tz->zoneWidth = zoneWidth;
  tz->height = height;
  tz->reference = reference;
  tz->charsPerLine = zoneWidth / kGlyphWidth;
  tz->linesPerPicture = height / kGlyphHeight;
  const std::int64_t needed =
      std::max<std::int64_t>(0, zoneWidth) * kGlyphHeight * std::max<std::int64_t>(0, verticalScale);
  if (tz->capacity >= needed && (tz->zone || needed == 0)) return;
  delete[] tz->zone;
  tz->zone = needed <= kMaxZoneEntries ? new (std::nothrow) std::uint16_t[static_cast<std::size_t>(needed)] : nullptr;
  tz->capacity = tz->zone ? needed : 0;
}

std::uint16_t* RenderTextZone(const char* text, int inverted, int horizontalScale, int verticalScale) {
  return Render(text, inverted, horizontalScale, verticalScale, false);
}

std::uint16_t* RenderTextZoneFlipped(const char* text, int inverted, int horizontalScale, int verticalScale) {
  return Render(text, inverted, horizontalScale, verticalScale, true);
}
