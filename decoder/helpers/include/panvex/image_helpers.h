// Helpers on decoded pictures: privacy patches described by packed zone
// words, sharpening/contrast/brightness through the Vidora library's filters,
// and packed BGR to planar YUV 4:2:0. None of them locks anything.
#pragma once

#include <cstdint>

#include "panvex/buffers/img_auto_buffer.h"

namespace brantel {

// One zone word: bits 0-6 left and 14-20 width in 1/84 of the picture
// width, bits 7-13 top and 21-27 height in 1/70 of its height, bits 28-31
// the kind (0, 1, or 2 for any other value).
struct PrivacyPatchZone {
  std::uint32_t value = 0;
  PrivacyPatchZone() = default;
  PrivacyPatchZone(std::uint32_t word) : value(word) {}
};

// Blanks each zone (those of width or height 0 are skipped) with Vidora's
// privacy mask: kind 0 as (fine false, blackout true), kind 1 (true, false),
// others (false, false). Planar and packed pictures alike.
void ApplyPrivacyPatches(CImgAutoBuffer& image, PrivacyPatchZone* zones, unsigned count);

// Sharpening (sharpen / 4, reduced for narrow pictures) from source into
// destination, or a plain copy when there is none (throws "Buffer too
// small" when destination cannot hold it), then contrast and brightness on
// the destination.
void FilterImage(const CImgAutoBuffer& source, CImgAutoBuffer& destination, int sharpen, int contrast,
                 int brightness);
void FilterImage(CImgAutoBuffer& source, CImgAutoBuffer& destination, int sharpen, int contrast, int brightness);

// Packed B, G, R rows (source width x height, no row gap) to Y, Cr, Cb
// planes (YV12 order) of destination: chroma from the top-left pixel of each
// 2 x 2 block. Rows are stepped by the full 3 x width bytes; with an odd
// width the last pixel of each row gets its luma only, and an odd last row
// is not converted. Nothing is written past the destination's planes.
// Always returns true.
bool BGR24toYV12(const CImgAutoBuffer& source, CImgAutoBuffer& destination);

}  // namespace brantel
