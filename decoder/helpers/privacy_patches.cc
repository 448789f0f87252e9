/*
 * Blanks rectangular zones of a picture. Each packed zone word is unpacked into grid units, scaled
 * to pixels, and passed with its kind to Vidora's packed or planar privacy mask.
 */
#include "helpers/picture_fits.h"
#include "helpers/vidora_functions.h"
#include "panvex/image_helpers.h"

namespace brantel {

void ApplyPrivacyPatches(CImgAutoBuffer& image, PrivacyPatchZone* zones, unsigned count) {
  // A picture whose planes do not hold its stated size is left alone.
  if (!zones || !pv_internals::PictureFitsPlanes(image)) return;
  const unsigned W = image.width(), H = image.height();
  for (unsigned i = 0; i < count; ++i) {
    const std::uint32_t word = zones[i].value;
    const unsigned left = word & 0x7F, top = (word >> 7) & 0x7F, width = (word >> 14) & 0x7F,
                   height = (word >> 21) & 0x7F, kind = word >> 28;
    if (width == 0 || height == 0) continue;
    RECT rect;
    // Grid units become pixels by integer division: W 704, left 42, width 21 gives 352 to 528; H
    // 576, top 35, height 35 gives 288 to 576.
    rect.left = static_cast<LONG>(W * left / 84);
    rect.right = static_cast<LONG>((left + width) * W / 84);
    rect.top = static_cast<LONG>(H * top / 70);
    rect.bottom = static_cast<LONG>((top + height) * H / 70);
    const bool fine = kind == 1, blackout = kind == 0;
    if (image.isPlanar())
      pv_internals::vidora::PlanarPrivacyMask(image[PLANE_Y], image[PLANE_U], image[PLANE_V], static_cast<int>(W),
                                              static_cast<int>(H), &rect, fine, blackout);
    else
      pv_internals::vidora::PrivacyMask(image[PLANE_Y], static_cast<int>(W), static_cast<int>(H), &rect, fine,
                                        blackout);
  }
}

}  // namespace brantel
