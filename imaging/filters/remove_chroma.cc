// Colour removal: chroma bytes become 128 (grey), whole picture or selection.
#include <algorithm>
#include <cstring>

#include "filters/filters_unit.h"
#include "filters/selection.h"
#include "vidora/filters.h"

using namespace brantel::vidora;

namespace {
constexpr const char* kUnit = kFiltersUnit;
// 128 is the neutral chroma level, so U and V of 128 carry no colour.
constexpr unsigned char kGrey = 128;
}  // namespace

void RemoveChromaFilter(unsigned char* image, int width, int height) {
  VIDORA_TRACE_FUNCTION(kUnit, "RemoveChromaFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  if (!image || width <= 0 || height <= 0) return;
  const long pixels = static_cast<long>(width) * height;
  // In UYVY the even byte of each pixel is its chroma (U for even pixels, V for odd) and the odd
  // byte its luma; e.g. pixel 3 is byte 6, the V of the second pair.
  for (long i = 0; i < pixels; ++i) image[2 * i] = kGrey;
}

void RectRemoveChromaFilter(unsigned char* image, int width, int height, const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectRemoveChromaFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  if (!image || width <= 0 || height <= 0) return;
  // A null selection clips to an empty span, so nothing changes.
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  // The chroma byte of each selected pixel (U or V), nothing past the
  // selection's last column.
  for (int y = s.top; y < s.bottom; ++y) {
    unsigned char* row = image + 2L * width * y;
    for (int x = s.left; x < s.right; ++x) row[2 * x] = kGrey;
  }
}

void RemoveChromaFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                              int height) {
  VIDORA_TRACE_FUNCTION(kUnit, "RemoveChromaFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  if (!Yplane || !Uplane || !Vplane || width <= 0 || height <= 0) return;
  // The chroma planes hold (width/2) x (height/2) samples.
  const long n = static_cast<long>(width / 2) * (height / 2);
  // Sizes truncate: a 5x3 picture gives 2x1 = 2 bytes per plane.
  std::memset(Uplane, kGrey, n);
  std::memset(Vplane, kGrey, n);
}

void RectRemoveChromaFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                                  int height, const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectRemoveChromaFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  // Only the chroma planes are written, so Yplane is not required.
  if (!Uplane || !Vplane || width <= 0 || height <= 0) return;
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  const int chromaWidth = width / 2;
  const int start = s.left / 2;
  // Chroma columns from left/2, half the selection width, cut at the row end; e.g. width 10 with
  // selection columns 3..9 gives start 1 and count min(3, 4) = 3.
  const int count = std::min((s.right - s.left) / 2, chromaWidth - start);
  // A one-pixel-wide selection gives count 0, e.g. left 4 and right 5 give (5-4)/2 = 0.
  if (count <= 0) return;
  // Chroma rows run from top/2 up to bottom/2 exclusive; e.g. picture rows 1..3 give chroma rows 0
  // and 1.
  for (int row = s.top / 2; row < s.bottom / 2; ++row) {
    long offset = static_cast<long>(row) * chromaWidth + start;
    std::memset(Uplane + offset, kGrey, count);
    std::memset(Vplane + offset, kGrey, count);
  }
}
