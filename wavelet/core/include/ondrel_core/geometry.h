// Band geometry of a wavelet field: the 42 bands of the three components,
// the scale level that lets a decoder stop early, the Mallat layout (all
// bands of a component in one plane, used by the full decode) and the packed
// layout (bands of a component one after another, used by the partial calls),
// and the size of the work buffer both layouts live in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ondrel_core/band_items.h"  // kBandCount, BandComponent()

namespace brantel::ondrel {

inline constexpr int kLevels = 5;             // levels 0 to 4 carry high bands
inline constexpr int kLowBandLevel = 5;       // the low band of each component
inline constexpr uint16_t kNotPlaced = 0x7777;  // x, y of a band outside the layout

// Band index i = component + 3 * k (k = 0 .. 13).
inline constexpr bool IsLumaBand(int band) { return band % 3 == 0; }
// Level of a band: k = 0 is level 0, k = 3L-2 .. 3L are level L, k = 13 is 5.
inline constexpr int BandLevel(int band) {
  const int k = band / 3;
  return k == 0 ? 0 : (k == 13 ? kLowBandLevel : (k + 2) / 3);
}

struct Band {
  int x = kNotPlaced;  // Mallat position (kNotPlaced when level < scale); the
  int y = kNotPlaced;  // band table keeps its low 16 bits
  int width = 0;
  int height = 0;
  int component = 0;
  int level = 0;
  bool present = false;       // level >= scale level
  size_t packedOffset = 0;    // byte offset of the first coefficient (packed layout), from the work base
  size_t count() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

// Result of the scale-level rule for a target width.
struct ScaleChoice {
  int level = 0;        // s: bands of a level below s are neither decoded nor written
  int outWidth = 0;     // (a / 8) * 8
  int outHeight = 0;    // b
  bool tooSmall = false;  // a or b below 4
};

// Maps the caller's requested widths 176 and 88 to the 352 and 176 the scale
// rule is stated for; other widths are unchanged.
int MapRequestedWidth(int requested);

// The scale level for a field of width x height and a target width.
ScaleChoice ChooseScale(int width, int height, int targetWidth);

struct Geometry {
  int width = 0;            // field size
  int height = 0;
  int scale = 0;            // s
  bool doubled = false;     // planes hold twice their rows (line doubling)
  std::array<Band, kBandCount> bands{};
  std::array<int, 3> planeWidth{};   // Wp per component (coefficients)
  int planeHeight = 0;               // Hp, the same for all components
  size_t scratchBytes = 0;           // 2 * (4 * Wp0 + 48)
  std::array<size_t, 3> planeOffset{};  // byte offset of each plane from the work base
  std::array<size_t, 3> planeBytes{};   // bytes of each plane (doubled rows included)
  size_t workSize = 0;              // bytes a caller provides for the work buffer (no doubling)
  size_t workAreaBytes = 0;         // bytes from the work base to the end of the last plane

  // Rows of the plane as allocated (twice Hp when doubled).
  int planeRows() const { return doubled ? 2 * planeHeight : planeHeight; }
  int componentWidth(int c) const { return c == 0 ? width : (width + 1) / 2; }
};

// Computes bands, both layouts and the work sizes for a field at scale level
// s. With doubled, each plane gets twice its rows (room for line doubling).
// Widths and heights up to 65535 are accepted; degenerate sizes give empty
// bands rather than failures.
Geometry ComputeGeometry(int width, int height, int scale, bool doubled = false);

// The work buffer's base: the given address rounded up to a multiple of 8.
inline uint8_t* WorkBase(void* workBuffer) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(workBuffer);
  return reinterpret_cast<uint8_t*>((p + 7) & ~uintptr_t{7});
}

// Where each band's coefficients live in one layout: the first coefficient
// and the row stride (in coefficients); null for bands outside the layout.
struct BandTargets {
  std::array<int16_t*, kBandCount> at{};
  std::array<ptrdiff_t, kBandCount> stride{};
};

// Bands placed in the Mallat planes (stride Wp of the component).
BandTargets MallatTargets(const Geometry& geometry, uint8_t* workBase);
// Bands stored one after another in the packed layout (rows contiguous).
BandTargets PackedTargets(const Geometry& geometry, uint8_t* workBase);

// Clears the three plane areas of the work buffer.
void ClearPlanes(const Geometry& geometry, uint8_t* workBase);
// Clears the Hp rows of the Mallat planes of components [0, components), the
// rows the bands occupy (the rows a doubled plane adds are left alone).
void ClearBandRows(const Geometry& geometry, uint8_t* workBase, int components);

// Writes the band table exchanged with callers (kBandTableBytes bytes, the
// records of OndrelBandRecord, <ondrel/stream_layout.h>): a band's offset
// field holds the byte offset of its first coefficient from the work buffer
// base, kBandAbsent when the band is not present.
void WriteBandTable(const Geometry& geometry, uint8_t* out);

}  // namespace brantel::ondrel
