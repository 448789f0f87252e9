/*
 * Builds a filtered copy of a picture. The destination takes the source's geometry and is filled
 * either by Vidora's sharpen kernel or by a plain picture copy, then gets contrast and brightness
 * in place. Each path checks that the planes hold the stated size before any Vidora kernel runs,
 * since the kernels test nothing.
 */
#include "helpers/picture_fits.h"
#include "helpers/vidora_functions.h"
#include "panvex/image_helpers.h"

namespace brantel {

namespace vd = pv_internals::vidora;

void FilterImage(const CImgAutoBuffer& source, CImgAutoBuffer& destination, int sharpen, int contrast,
                 int brightness) {
  destination.width() = source.width();
  destination.height() = source.height();
  destination.sizeImg() = source.sizeImg();
  const int W = static_cast<int>(destination.width()), H = static_cast<int>(destination.height());
  const bool planar = destination.isPlanar();

  // Level from sharpen: 24 gives 6, cut to 2 below 100 pixels wide or 3 below 300. A level cut to
  // 0 (sharpen 8, width 80) still takes the sharpen path.
  int level = sharpen / 4;
  if (level != 0) {
    if (W < 100)
      level /= 3;
    else if (W < 300)
      level /= 2;
    // The source must hold the picture the destination now describes, in
    // the destination's layout.
    if (!pv_internals::PictureFitsPlanes(destination) || source.isPlanar() != planar ||
        !pv_internals::PictureFitsPlanes(source))
      return;
    if (planar)
      vd::SharpenFilterPlanar(source[PLANE_Y], source[PLANE_U], source[PLANE_V], W, H, destination[PLANE_Y],
                              destination[PLANE_U], destination[PLANE_V], level);
    else
      vd::SharpenFilter(source[PLANE_Y], W, H, destination[PLANE_Y], level);
  } else {
    destination = source;  // throws "Buffer too small"
  }
  // Checked again because the copy path reaches here without a check.
  if (!pv_internals::PictureFitsPlanes(destination)) return;

  // Planar pictures with both settings get the combined kernel in one pass and skip the separate
  // ones.
  if (planar && contrast != 0 && brightness != 0) {
    vd::BrightnessContrastFilterPlanar(destination[PLANE_Y], destination[PLANE_U], destination[PLANE_V], W, H,
                                       brightness, contrast);
    return;
  }
  if (contrast != 0) {
    if (planar)
      vd::ContrastFilterPlanar(destination[PLANE_Y], destination[PLANE_U], destination[PLANE_V], W, H, contrast);
    else
      vd::ContrastFilter(destination[PLANE_Y], W, H, contrast);
  }
  if (brightness != 0) {
    if (planar)
      vd::BrightnessFilterPlanar(destination[PLANE_Y], destination[PLANE_U], destination[PLANE_V], W, H, brightness);
    else
      vd::BrightnessFilter(destination[PLANE_Y], W, H, brightness);
  }
}

// The cast selects the const overload; without it the call would resolve to this function and
// recurse.
void FilterImage(CImgAutoBuffer& source, CImgAutoBuffer& destination, int sharpen, int contrast, int brightness) {
  FilterImage(static_cast<const CImgAutoBuffer&>(source), destination, sharpen, contrast, brightness);
}

}  // namespace brantel
