/*
 * Keeps bitmaps as in-memory records in a process-wide map, keyed by handle, where each handle is
 * the address of its record. Make checks the shape, sizes and zero-fills the pixel store, then
 * registers the record. CreateBitmap uses 2-byte row alignment and leaves bmBits null;
 * CreateDibBitmap uses 4-byte alignment and exposes bmBits. The accessors look handles up under
 * g_lock, so an unknown handle simply makes them fail.
 */
#include "winapi/gdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Bitmap {
  BITMAP description{};
  std::vector<unsigned char> bits;
};

std::mutex g_lock;
// Live bitmaps by handle; a handle is the address of its record.
std::map<HGDIOBJ, std::unique_ptr<Bitmap>>& Bitmaps() {
  static auto* bitmaps = new std::map<HGDIOBJ, std::unique_ptr<Bitmap>>();
  return *bitmaps;
}

constexpr long kMaxBitmapBytes = 1L << 30;

HBITMAP Make(int width, int height, UINT planes, UINT bitsPerPixel, int rowAlign, bool addressable,
             const void* bits) {
  // A negative height is allowed. Only its magnitude sizes the store, while bmHeight keeps the
  // sign.
  if (width <= 0 || height == 0 || planes != 1 || bitsPerPixel == 0 || bitsPerPixel > 32) return nullptr;
  const long absHeight = height < 0 ? -static_cast<long>(height) : height;
  const long rowBits = static_cast<long>(width) * bitsPerPixel;
  const long alignBits = 8L * rowAlign;
  // Rounds each row up to rowAlign bytes. Example: width 3 at 24 bits is 72 bits. With 4-byte
  // alignment, (72+31)/32 = 3, giving 12 bytes. With 2-byte alignment, (72+15)/16 = 5, giving 10
  // bytes.
  const long rowBytes = (rowBits + alignBits - 1) / alignBits * rowAlign;
  // Dividing the 1 GiB limit by the row count checks the total size without multiplying first, so
  // the product cannot overflow.
  if (rowBytes > kMaxBitmapBytes / absHeight) return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  try {
    bitmap->bits.assign(static_cast<std::size_t>(rowBytes * absHeight), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Initial bits must cover the full padded size: rowBytes times the row count.
  if (bits) std::memcpy(bitmap->bits.data(), bits, bitmap->bits.size());
  BITMAP& d = bitmap->description;
  d.bmType = 0;
  d.bmWidth = width;
  d.bmHeight = height;
  d.bmWidthBytes = static_cast<LONG>(rowBytes);
  d.bmPlanes = static_cast<WORD>(planes);
  d.bmBitsPixel = static_cast<WORD>(bitsPerPixel);
  d.bmBits = addressable ? bitmap->bits.data() : nullptr;
  // The unique_ptr moved into the map keeps the record alive until DeleteObject erases it.
  HGDIOBJ handle = bitmap.get();
  std::lock_guard<std::mutex> guard(g_lock);
  Bitmaps()[handle] = std::move(bitmap);
  return static_cast<HBITMAP>(handle);
}

Bitmap* Find(HGDIOBJ object) {
  auto it = Bitmaps().find(object);
  return it == Bitmaps().end() ? nullptr : it->second.get();
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Make(width, height, planes, bitsPerPixel, 2, false, bits);
}

int GetObjectA(HGDIOBJ object, int cbBuffer, LPVOID buffer) {
  std::lock_guard<std::mutex> guard(g_lock);
  Bitmap* b = Find(object);
  if (!b || !buffer || cbBuffer < static_cast<int>(sizeof(BITMAP))) return 0;
  std::memcpy(buffer, &b->description, sizeof(BITMAP));
  return sizeof(BITMAP);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG cbBuffer, LPVOID bits) {
  std::lock_guard<std::mutex> guard(g_lock);
  Bitmap* b = Find(bitmap);
  if (!b || !bits || cbBuffer <= 0) return 0;
  // Copies at most the bitmap's size; the returned count tells how much of a larger buffer was
  // filled.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(cbBuffer), b->bits.size());
  std::memcpy(bits, b->bits.data(), n);
  return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD cbBytes, const void* bits) {
  std::lock_guard<std::mutex> guard(g_lock);
  Bitmap* b = Find(bitmap);
  if (!b || !bits) return 0;
  const std::size_t n = std::min<std::size_t>(cbBytes, b->bits.size());
  std::memcpy(b->bits.data(), bits, n);
  return static_cast<LONG>(n);
}

BOOL DeleteObject(HGDIOBJ object) {
  std::lock_guard<std::mutex> guard(g_lock);
  // Erasing frees the record and its bits, so any bmBits pointer obtained earlier is no longer
  // valid.
  return Bitmaps().erase(object) ? TRUE : FALSE;
}

namespace winapi {

HBITMAP CreateDibBitmap(int width, int height, UINT bitsPerPixel) {
  return Make(width, height, 1, bitsPerPixel, 4, true, nullptr);
}

}  // namespace winapi
