// Device contexts: an HDC is a key into a process-wide table, never
// dereferenced; an unknown or released HDC fails every call. There is no GDI
// drawing here: code draws through the entry's plain description of the
// pixels. Three kinds:
//   surface  a locked surface (CreateSurfaceDc); ReleaseSurfaceDc runs the
//            creator's release callback, which unlocks it
//   bitmap   the rows of a 24-bit bitmap from winapi::CreateDibBitmap
//            (CreateBitmapDc); released with DeleteDC; the bitmap outlives it
//   printer  a page file in the spool folder (CreatePrinterDc); it stays valid
//            after its print job, until DeleteDC
#pragma once

#include <cstddef>
#include <string>

#include "winapi/types.h"

// C linkage, as the system services are exported on Windows, so that they
// can also be bound by name.
extern "C" {
// Releases a bitmap or printer DC. FALSE for a surface DC (its surface
// releases it), an unknown or released one.
BOOL DeleteDC(HDC dc);
}  // extern "C"

namespace winapi {

enum class DcKind { kSurface, kBitmap, kPrinter };

// Yv12: the Y plane, then V and U planes of half size whose rows are pitch / 2.
// Rgb24: bytes B, G, R per pixel; Xrgb8888: 32-bit words 0x00RRGGBB.
enum class DcFormat { kXrgb8888, kRgb24, kUyvy, kYv12 };

struct DcSurfaceInfo {
  void* pixels;  // first row
  int pitch;     // bytes from one row to the next
  int width;
  int height;
  DcFormat format;
};

// Called once when the DC is released, on the releasing thread, after the
// entry has left the table (so it may call the DC functions).
using DcReleaseFn = void (*)(void* ctx);

// Null when the description has no pixels or a size or pitch below one.
HDC CreateSurfaceDc(const DcSurfaceInfo& surface, DcReleaseFn release, void* ctx);
// Releases a surface DC and runs its callback; false for any other HDC.
bool ReleaseSurfaceDc(HDC dc);

// Null unless bitmap is a live 24-bit bitmap with addressable rows.
HDC CreateBitmapDc(HBITMAP bitmap);

// Null for an empty path or one over kMaxSpoolPath bytes.
constexpr std::size_t kMaxSpoolPath = 4096;
HDC CreatePrinterDc(const char* path);

bool DcKindOf(HDC dc, DcKind* kind);
// The pixels of a surface or bitmap DC; false for printer DCs, unknown
// HDCs, and bitmap DCs whose bitmap has been deleted.
bool DcSurface(HDC dc, DcSurfaceInfo* surface);
// The page file of a printer DC; "" for any other HDC.
std::string DcSpoolPath(HDC dc);

}  // namespace winapi
