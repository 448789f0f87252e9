/*
 * Works out where the wavelet bands of a three-component frame live. It derives each band's size
 * from a five-level split and decides which bands a scale keeps. It places the kept bands in
 * per-component Mallat planes and in a packed layout, and lays out a work area of scratch bytes
 * followed by the three planes. ComputeGeometry produces the Geometry that the target, clear and
 * band-table functions all read. Band i belongs to component i % 3, at split step i / 3.
 */
#include "ondrel_core/geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace brantel::ondrel {

namespace {

// Rounds up to a multiple of 4: 5 → 8, 8 → 8.
constexpr int RoundUp4(int v) { return (v + 3) & ~3; }

// Stores little-endian whatever the host byte order.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Sizes of the 14 bands of one component of w x h samples: level 0 splits
// horizontally only, levels 1 to 4 split both ways, the rest is the low band.
void ComponentBandSizes(int component, int w, int h, std::array<Band, kBandCount>& bands) {
  auto set = [&](int k, int bw, int bh) {
    Band& b = bands[component + 3 * k];
    b.width = bw;
    b.height = bh;
    b.component = component;
    b.level = BandLevel(component + 3 * k);
  };
  set(0, w / 2, h);
  // The low part keeps the odd sample: w = 9 gives band 0 a width of 4 and a low width of 5.
  int lw = w - w / 2;
  int lh = h;
  for (int level = 1; level <= 4; ++level) {
    const int hw = lw / 2;
    const int hh = lh / 2;
    set(3 * level - 2, hw, hh);            // high-high
    set(3 * level - 1, hw, lh - hh);       // horizontally high
    set(3 * level, lw - hw, hh);           // vertically high
    lw -= hw;
    lh -= hh;
  }
  set(13, lw, lh);
}

}  // namespace

// Doubles 176 and 88; every other width passes through unchanged.
int MapRequestedWidth(int requested) {
  if (requested == 176) return 352;
  if (requested == 88) return 176;
  return requested;
}

ScaleChoice ChooseScale(int width, int height, int targetWidth) {
  int a = width;
  int b = height;
  int s = 0;
  // Halves the width, rounding up, until it is no wider than the target. The first halving leaves
  // the height alone, matching level 0's horizontal-only split. Example: 704×576 with target 176
  // gives 352×576, then 176×288, so level 2, output 176×288.
  while (targetWidth < a && s <= kLowBandLevel) {
    a = (a + 1) / 2;
    if (s > 0) b = (b + 1) / 2;
    ++s;
  }
  ScaleChoice choice;
  choice.level = s;
  // The output width is rounded down to a multiple of 8.
  choice.outWidth = (a / 8) * 8;
  choice.outHeight = b;
  choice.tooSmall = a < 4 || b < 4;
  return choice;
}

Geometry ComputeGeometry(int width, int height, int scale, bool doubled) {
  Geometry g;
  g.width = std::max(width, 0);
  g.height = std::max(height, 0);
  g.scale = scale;
  g.doubled = doubled;
  for (int c = 0; c < 3; ++c) ComponentBandSizes(c, g.componentWidth(c), g.height, g.bands);
  // Scale 0 keeps every band; scale s drops the bands of levels below s.
  for (Band& b : g.bands) b.present = b.level >= scale;

  // Mallat layout: the low band at the origin, each level's three high bands
  // right of and below the current low part, with the low part's size
  // rounded up to 4 so that four-wide processing never touches a neighbour.
  int currentHeight = 0;
  for (int c = 0; c < 3; ++c) {
    // Index c + 39 is step 13, the component's low band.
    Band& low = g.bands[c + 39];
    int cw = low.width;
    int ch = low.height;
    if (low.present) low.x = low.y = 0;
    // Works from the coarsest level outward. Each level sets its high bands beside and below the
    // padded low part, then grows cw and ch to cover them.
    for (int level = 4; level >= std::max(scale, 1); --level) {
      Band& hh = g.bands[c + 3 * (3 * level - 2)];
      Band& hor = g.bands[c + 3 * (3 * level - 1)];
      Band& ver = g.bands[c + 3 * (3 * level)];
      const int lw = RoundUp4(cw);
      const int lh = RoundUp4(ch);
      hor.x = lw, hor.y = 0;
      ver.x = 0, ver.y = lh;
      hh.x = lw, hh.y = lh;
      cw = lw + hor.width;
      ch = lh + ver.height;
    }
    // Band 0 is only split horizontally, so at full scale it sits to the right of everything else.
    if (scale == 0) {
      Band& b0 = g.bands[c];
      b0.x = cw, b0.y = 0;
      g.planeWidth[c] = RoundUp4(cw + b0.width);
    } else {
      g.planeWidth[c] = RoundUp4(cw);
    }
    currentHeight = ch;  // the same for all components (4:2:2 keeps the height)
  }
  g.planeHeight = RoundUp4(currentHeight);

  // The scratch bytes depend on the luma plane width alone.
  g.scratchBytes = 2 * (4 * static_cast<size_t>(g.planeWidth[0]) + 48);
  const size_t rows = static_cast<size_t>(g.planeRows());
  size_t offset = g.scratchBytes;
  for (int c = 0; c < 3; ++c) {
    g.planeOffset[c] = offset;
    g.planeBytes[c] = 2 * static_cast<size_t>(g.planeWidth[c]) * rows;
    offset += g.planeBytes[c];
  }
  g.workAreaBytes = offset;
  const size_t planeSum = static_cast<size_t>(g.planeWidth[0]) + g.planeWidth[1] + g.planeWidth[2];
  // Rounds the plane bytes and the scratch bytes up to 8 separately, then adds 8 bytes.
  g.workSize = ((2 * planeSum * g.planeHeight + 7) / 8 + (g.scratchBytes + 7) / 8) * 8 + 8;

  // Packed layout: in each component's plane area, the present bands of the
  // component in increasing band index, each rounded up to 4 coefficients.
  for (int c = 0; c < 3; ++c) {
    size_t at = g.planeOffset[c];
    for (int band = c; band < kBandCount; band += 3) {
      Band& b = g.bands[band];
      if (!b.present) continue;
      b.packedOffset = at;
      // Each band is padded to 4 coefficients of 2 bytes: a 5×3 band of 15 coefficients takes 32
      // bytes.
      at += 2 * ((b.count() + 3) & ~size_t{3});
    }
  }
  return g;
}

BandTargets MallatTargets(const Geometry& geometry, uint8_t* workBase) {
  BandTargets t;
  for (int i = 0; i < kBandCount; ++i) {
    const Band& b = geometry.bands[i];
    if (!b.present) continue;
    const ptrdiff_t stride = geometry.planeWidth[b.component];
    int16_t* plane = reinterpret_cast<int16_t*>(workBase + geometry.planeOffset[b.component]);
    // The stride is the plane width, so row r of the band starts r × stride coefficients after
    // this pointer.
    t.at[i] = plane + b.y * stride + b.x;
    t.stride[i] = stride;
  }
  return t;
}

BandTargets PackedTargets(const Geometry& geometry, uint8_t* workBase) {
  BandTargets t;
  for (int i = 0; i < kBandCount; ++i) {
    const Band& b = geometry.bands[i];
    if (!b.present) continue;
    t.at[i] = reinterpret_cast<int16_t*>(workBase + b.packedOffset);
    // Packed bands are contiguous, so their rows are one band width apart.
    t.stride[i] = b.width;
  }
  return t;
}

void ClearPlanes(const Geometry& geometry, uint8_t* workBase) {
  // The three planes follow each other directly, so one memset from plane 0 clears them all.
  std::memset(workBase + geometry.planeOffset[0], 0,
              geometry.planeBytes[0] + geometry.planeBytes[1] + geometry.planeBytes[2]);
}

void ClearBandRows(const Geometry& geometry, uint8_t* workBase, int components) {
  for (int c = 0; c < components; ++c)
    std::memset(workBase + geometry.planeOffset[c], 0,
                sizeof(int16_t) * static_cast<size_t>(geometry.planeWidth[c]) * geometry.planeHeight);
}

void WriteBandTable(const Geometry& geometry, uint8_t* out) {
  std::memset(out, 0, kBandTableBytes);
  for (int i = 0; i < kBandCount; ++i) {
    const Band& b = geometry.bands[i];
    uint8_t* r = out + i * kBandRecordBytes;
    Put16(r + offsetof(OndrelBandRecord, x), static_cast<uint16_t>(b.x));
    Put16(r + offsetof(OndrelBandRecord, y), static_cast<uint16_t>(b.y));
    Put16(r + offsetof(OndrelBandRecord, width), static_cast<uint16_t>(b.width));
    Put16(r + offsetof(OndrelBandRecord, height), static_cast<uint16_t>(b.height));
    Put16(r + offsetof(OndrelBandRecord, component), static_cast<uint16_t>(b.component));
    // An absent band gets kBandAbsent in place of an offset; its position and size are still
    // written.
    Put32(r + offsetof(OndrelBandRecord, offset), b.present ? static_cast<uint32_t>(b.packedOffset) : kBandAbsent);
    Put32(r + offsetof(OndrelBandRecord, stride), static_cast<uint32_t>(geometry.planeWidth[b.component]));
    Put16(r + offsetof(OndrelBandRecord, level), static_cast<uint16_t>(b.level));
  }
}

}  // namespace brantel::ondrel
