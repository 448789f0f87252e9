// In-memory GDI bitmaps: enough of GDI for code that reads a bitmap's
// description with GetObjectA and its pixels with GetBitmapBits. Nothing is
// drawn on a screen.
//   CreateBitmap: a device-dependent bitmap; its bits are not directly
//     addressable (BITMAP.bmBits is null), rows are padded to 2 bytes.
//   winapi::CreateDibBitmap: a bitmap whose bits are addressable through
//     BITMAP.bmBits (like a DIB section), rows padded to 4 bytes.
// Handles are checked: an unknown or deleted handle fails cleanly.
#pragma once

#include "winapi/types.h"

using HGDIOBJ = void*;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;  // a pointer: widens to 8 bytes on a 64-bit build
};

// A bitmap of width x |height| pixels and planes * bitsPerPixel bits each;
// bits (may be null: zero-filled) holds the rows as GetBitmapBits returns
// them. Null on bad sizes.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// Fills *buffer (cbBuffer bytes) with the BITMAP description of a bitmap;
// returns the bytes written, 0 for an unknown handle or a short buffer.
int GetObjectA(HGDIOBJ object, int cbBuffer, LPVOID buffer);

// Copies up to cbBuffer bytes of the bitmap's rows; returns the bytes copied,
// 0 on failure.
LONG GetBitmapBits(HBITMAP bitmap, LONG cbBuffer, LPVOID bits);

// Replaces up to cbBytes bytes of the bitmap's rows; returns the bytes copied.
LONG SetBitmapBits(HBITMAP bitmap, DWORD cbBytes, const void* bits);

BOOL DeleteObject(HGDIOBJ object);

// The header of a device-independent bitmap, as stored in files and passed
// to drawing calls.
struct BITMAPINFOHEADER {
  DWORD biSize;  // sizeof(BITMAPINFOHEADER)
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;  // BI_RGB
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER keeps its 40-byte layout");

constexpr DWORD BI_RGB = 0;

namespace winapi {

// A bitmap with directly addressable bits (BITMAP.bmBits set), rows of
// ((width * bitsPerPixel + 31) / 32) * 4 bytes, zero-filled.
HBITMAP CreateDibBitmap(int width, int height, UINT bitsPerPixel);

}  // namespace winapi
