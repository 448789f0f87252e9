// Text on picture buffers: the zone is set up for the picture, one line is
// rendered, and the zone is composited into the text box.
#include <algorithm>

#include "common/vidora_trace.h"
#include "text/zone_compositors.h"
#include "vidora/font.h"
#include "vidora/text.h"

namespace {

using brantel::vidora::ZoneSpan;

// Unit name given to the trace macros.
constexpr const char* kUnit = ".\\text.cpp";

// Picks the compositor DrawText calls: UYVY for kPacked, YV12 for kPlanar.
enum class Layout { kPacked, kPlanar };

// One destination picture: U and V are needed only when layout is kPlanar, where DrawText rejects
// a null U or V.
struct Target {
  Layout layout;
  void* image;  // the packed picture or the Y plane
  void* U;
  void* V;
  // pitch is in bytes: DrawText halves it for the packed compositor, which counts 16-bit pixels,
  // and passes it whole as the Y plane pitch.
  int width, height, pitch;
};

// Where the zone goes: rows rect.top .. rect.top + 9 x vertical scale,
// columns rect.left + 2 .. rect.right - 2, clipped to the picture.
ZoneSpan Place(const TextZone& tz, const std::uint16_t* zone, const Target& t, const RECT& rect, int verticalScale) {
  // Example: top 10, left 20, right 100 and scale 2 give rows 10 up to 28 and columns 22 up to 98,
  // before clipping to the picture.
  const long top = rect.top, left = static_cast<long>(rect.left) + 2;
  const long bottom = top + 9L * std::max(verticalScale, 0);
  const long right = static_cast<long>(rect.right) - 2;
  const long y0 = std::max(top, 0L), y1 = std::min<long>(bottom, t.height);
  const long x0 = std::max(left, 0L), x1 = std::min<long>(right, t.width);
  // Rows the zone holds for this call's scale.
  const long zoneRows = tz.zoneWidth > 0 ? static_cast<long>(tz.capacity / tz.zoneWidth) : 0;
  // Fields not set here stay zero.
  ZoneSpan span{};
  span.zoneStride = tz.zoneWidth;
  span.xstart = static_cast<int>(x0);
  // xend is kept at or above xstart, so a box lying entirely off the picture gives no columns.
  span.xend = static_cast<int>(std::max(x1, x0));
  span.ystart = static_cast<int>(y0);
  // yend stops at the picture's bottom, at the box's bottom and at the last row the zone holds,
  // and never falls below ystart.
  span.yend = static_cast<int>(std::clamp(std::min(y1, top + zoneRows), y0, std::max(y1, y0)));
  // Columns cut off at the left shorten each zone row: left = -5 gives x0 = 0 and 5 fewer usable
  // entries.
  span.zoneWidth = static_cast<int>(std::max(0L, tz.zoneWidth - (x0 - left)));
  // The zone pointer skips the rows clipped above and the columns clipped on the left, so it
  // points at the entry for (ystart, xstart).
  span.zone = zone + (y0 - top) * tz.zoneWidth + (x0 - left);
  return span;
}

int DrawText(const Target& t, const char* text, int inverted, RECT* rect, int horizontalScale, int verticalScale,
             bool flipped) {
  // A null text draws nothing and counts as success.
  if (!text) return 0;
  TextZone* tz = GetTextZone();
  // Without a font zone or its glyphs nothing can be rendered, so the call fails with -1.
  if (!tz || !tz->glyphs) {
    VIDORA_ERROR(kUnit, "Font not available");
    return -1;
  }
  if (!t.image || !rect || (t.layout == Layout::kPlanar && (!t.U || !t.V))) {
    VIDORA_ERROR(kUnit);
    return -1;
  }
  // The zone is set up before rendering, and Place reads tz's zoneWidth and capacity only after
  // both.
  SetupTextZone(t.image, t.width, t.height, verticalScale);
  const std::uint16_t* zone = flipped ? RenderTextZoneFlipped(text, inverted, horizontalScale, verticalScale)
                                      : RenderTextZone(text, inverted, horizontalScale, verticalScale);
  // Nothing to lay or no usable pitch: nothing is drawn, yet the call reports success.
  if (!zone || t.pitch <= 0) return 0;
  const ZoneSpan span = Place(*tz, zone, t, *rect, verticalScale);
  // Packed pictures get the pitch in 16-bit pixels, hence the halving.
  if (t.layout == Layout::kPacked)
    brantel::vidora::PutWrittenZoneUYVY(static_cast<std::uint16_t*>(t.image), t.pitch / 2, span);
  else
    brantel::vidora::PutWrittenZoneYV12(static_cast<std::uint8_t*>(t.image), static_cast<std::uint8_t*>(t.U),
                                        static_cast<std::uint8_t*>(t.V), t.pitch, span);
  // 0 whenever the arguments passed the checks, even if clipping left nothing to draw.
  return 0;
}

Target Packed(void* image, int width, int height, int pitch) {
  return {Layout::kPacked, image, nullptr, nullptr, width, height, pitch};
}
Target Planar(void* Y, void* U, void* V, int width, int height, int pitch) {
  return {Layout::kPlanar, Y, U, V, width, height, pitch};
}

}  // namespace

// Packed text at the process-wide scales set by SetFontScales, rendered unflipped.
int DLL_DrawText(void* image, int width, int height, int pitch, const char* text, int inverted, RECT* rect) {
  return DrawText(Packed(image, width, height, pitch), text, inverted, rect, FontScaleHorizontal(),
                  FontScaleVertical(), false);
}

// As DLL_DrawText, but rendered through the flipped zone renderer.
int DLL_DrawTextInverted(void* image, int width, int height, int pitch, const char* text, int inverted, RECT* rect) {
  return DrawText(Packed(image, width, height, pitch), text, inverted, rect, FontScaleHorizontal(),
                  FontScaleVertical(), true);
}

// Flipped packed text at the caller's scales instead of the process-wide ones.
int DLL_DrawTextInverted(void* image, int width, int height, int pitch, const char* text, int inverted, RECT* rect,
                         int horizontalScale, int verticalScale) {
  return DrawText(Packed(image, width, height, pitch), text, inverted, rect, horizontalScale, verticalScale, true);
}

// Planar Y, U and V text at the process-wide scales, rendered unflipped.
int DLL_DrawTextPlanar(void* Y, void* U, void* V, int width, int height, int pitch, const char* text, int inverted,
                       RECT* rect) {
  return DrawText(Planar(Y, U, V, width, height, pitch), text, inverted, rect, FontScaleHorizontal(),
                  FontScaleVertical(), false);
}

// Unflipped planar text at the caller's scales.
int DLL_DrawTextPlanar(void* Y, void* U, void* V, int width, int height, int pitch, const char* text, int inverted,
                       RECT* rect, int horizontalScale, int verticalScale) {
  return DrawText(Planar(Y, U, V, width, height, pitch), text, inverted, rect, horizontalScale, verticalScale, false);
}

// Flipped planar text at the process-wide scales.
int DLL_DrawTextPlanarInverted(void* Y, void* U, void* V, int width, int height, int pitch, const char* text,
                               int inverted, RECT* rect) {
  return DrawText(Planar(Y, U, V, width, height, pitch), text, inverted, rect, FontScaleHorizontal(),
                  FontScaleVertical(), true);
}
