// Privacy masks, masked-view painting, grid markers and the bitmap overlay of
// the Vidora library. All of them change the caller's picture in place and
// never write outside it: rectangles, markers and the bitmap are clipped to
// the picture.
//   UYVY pictures: rows of 2*width bytes, pairs U, Y0, V, Y1; widths even.
//   Planar 4:2:0 pictures: Y width x height, U and V (width/2) x (height/2).
#pragma once

#include "winapi/types.h"

// Privacy rectangle: black-out, or a mosaic of d x d blocks (d from `fine`
// and the width: 4/8 up to width 360, 8/16 above). Both clear bit 0 of
// rect->left in the caller's rectangle. The UYVY mosaic mean depends on the
// processor's MMX extensions (rounded averaging tree, or the exact mean).
void DLL_PrivacyMask(unsigned char* image, int width, int height, RECT* rect, bool fine, bool blackout);
void DLL_PlanarPrivacyMask(unsigned char* Y, unsigned char* U, unsigned char* V, int width, int height, RECT* rect,
                           bool fine, bool blackout);

// The masking step of the masked views: maskWidth x maskHeight cells of packed
// YUV colours (byte 0 U, byte 1 Y, byte 2 V; 0 = transparent; bit 31 set =
// blend half and half) stretched over the picture. ApplyViewMask blends with
// the floor average; ApplyViewMaskEx stretches over srcRect (null = whole
// picture) and, with the MMX extensions, blends with the rounded average.
void ApplyViewMask(unsigned short* image, long width, long height, const unsigned int* mask, long maskWidth,
                   long maskHeight);
void ApplyViewMaskEx(unsigned short* image, long width, long height, const unsigned int* mask, long maskWidth,
                     long maskHeight, const RECT* srcRect);

// Grid markers: cells whose value (bit 16 ignored) is 1 or 33 tint the chroma
// of a small marker at the cell's centre.
void DrawMaskGrid(void* image, int width, int height, const unsigned int* grid, int columns, int rows);
void DrawMaskGridPlanar(void* Y, void* U, void* V, int width, int height, const unsigned int* grid, int columns,
                        int rows);

// Paints a 24- or 32-bit bitmap into a UYVY picture at (x, y); pixel pairs
// holding the key colour are left as they are.
void DLL_PrintBitmapOverYUV(unsigned char* image, int width, int height, HBITMAP bitmap, int x, int y, int keyRed,
                            int keyGreen, int keyBlue, bool bottomUp);
