// A line of bitmap-font text (font.h) stamped straight into a picture buffer:
// packed UYVY or planar YUV 4:2:0, upright or for pictures stored bottom-up.
//
// Every function returns 0 after drawing, and 0 at once for a null text;
// -1 with the error "Font not available" when the font is missing, and -1
// with a bare error line for a null image (the Y plane for planar pictures).
// The line takes 9 x vertical scale rows from rect->top; the zone's first
// column lands at rect->left + 2 and the line spans rect->right - rect->left
// - 4 pixels. The text box's bottom is not used. Rows and columns outside the
// picture are not written.
//
// inverted != 0 draws black strokes with a white outline (colours only). The
// `Inverted` names render with the glyph rows reversed, for bottom-up
// pictures. No lock is taken: the text zone and the font scales are shared by
// the process, and callers that draw from several threads serialise the calls.
#pragma once

#include <cstdint>

#include "winapi/types.h"

// The process-wide font scales (both 1 at load) used by the forms without
// explicit scales.
void SetFontScales(int horizontal, int vertical);
int FontScaleHorizontal();
int FontScaleVertical();

// Packed UYVY, pitch in bytes.
int DLL_DrawText(void* image, int width, int height, int pitch, const char* text, int inverted, RECT* rect);
int DLL_DrawTextInverted(void* image, int width, int height, int pitch, const char* text, int inverted, RECT* rect);
int DLL_DrawTextInverted(void* image, int width, int height, int pitch, const char* text, int inverted, RECT* rect,
                         int horizontalScale, int verticalScale);

// Planar 4:2:0: pitch in bytes of the Y plane; the U and V planes have half
// the width and height and half the pitch. Chroma is written on even picture
// rows only (to 128 where the text covers the sample).
int DLL_DrawTextPlanar(void* Y, void* U, void* V, int width, int height, int pitch, const char* text, int inverted,
                       RECT* rect);
int DLL_DrawTextPlanar(void* Y, void* U, void* V, int width, int height, int pitch, const char* text, int inverted,
                       RECT* rect, int horizontalScale, int verticalScale);
int DLL_DrawTextPlanarInverted(void* Y, void* U, void* V, int width, int height, int pitch, const char* text,
                               int inverted, RECT* rect);
