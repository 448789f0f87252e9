// Delta streams (the coefficient stream inside Strata delta frames): the
// same header as a key stream, then the present bands in the delta order,
// each as its 16-bit quantiser (only when the stream carries quantisers)
// followed by its items in the fine alphabet with the after-run code. There
// are no markers, type bytes or padding between bands; only the stream's end
// is padded to a word. Which bands are present and whether quantisers are
// carried is not recorded: writer and reader must agree on it.
#pragma once

#include <array>
#include <cstdint>

#include "ondrel_core/band_items.h"
#include "ondrel_core/bstream.h"
#include "ondrel_core/geometry.h"

namespace brantel::ondrel {

// Luma bands from the finest to the low band, then U, then V.
inline constexpr std::array<uint8_t, kBandCount> kDeltaOrder = {
    0, 3, 9, 6, 12, 18, 15, 21, 27, 24, 30, 36, 33, 39, 1, 4, 10, 7, 13, 19, 16,
    22, 28, 25, 31, 37, 34, 40, 2, 5, 11, 8, 14, 20, 17, 23, 29, 26, 32, 38, 35, 41};

// A band is in a delta stream when its level is at least the scale level and,
// when only luma is coded, it is a luma band.
inline bool DeltaBandPresent(const Geometry& geometry, int band, bool lumaOnly) {
  return geometry.bands[band].present && (!lumaOnly || IsLumaBand(band));
}

enum class DeltaReadResult {
  kComplete,   // every present band was read, or the data ended (fault 4)
  kAbandoned,  // another fault: the caller stops at once
};

// Reads the present bands into `targets`. With withQuantisers, each band's
// quantiser is read and stored in quant[band].
DeltaReadResult ReadDeltaBands(BitReader& r, const Geometry& geometry, const BandTargets& targets, bool lumaOnly,
                               bool withQuantisers, uint16_t* quant);

// Writes the present bands (quantisers first when quant is not null) and
// pads the stream's end. Returns false when a coefficient cannot be coded.
bool WriteDeltaBands(BitWriter& w, const Geometry& geometry, const BandTargets& source, bool lumaOnly,
                     const uint16_t* quant);

}  // namespace brantel::ondrel
