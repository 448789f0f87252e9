/*
 * Keeps one process-wide table of device contexts of three kinds: surface, bitmap and printer.
 * Each is keyed by a made-up HDC. Add inserts under the table lock. Remove takes an entry out
 * under the lock and then runs its release callback. A bitmap DC stores only its HBITMAP, and
 * DcSurface derives the rows from the bitmap's description at each call.
 */
#include "winapi/dc.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "winapi/gdi.h"

namespace {

struct Entry {
  winapi::DcKind kind = winapi::DcKind::kSurface;
  winapi::DcSurfaceInfo surface{};  // surface DCs
  HBITMAP bitmap = nullptr;         // bitmap DCs
  std::string spoolPath;            // printer DCs
  winapi::DcReleaseFn release = nullptr;
  void* releaseCtx = nullptr;
};

struct Table {
  std::mutex lock;
  std::map<HDC, Entry> entries;
  // Keys are spaced out, never reused, and far from window keys.
  std::uintptr_t nextKey = 0x40000000;
};

Table& table() {
  // Allocated once and never deleted, so the table stays usable up to process exit.
  static auto* t = new Table;
  return *t;
}

HDC Add(Entry entry) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  // The key steps by 8 before use, so the first DC is 0x40000008 and the second 0x40000010.
  t.nextKey += 8;
  HDC dc = reinterpret_cast<HDC>(t.nextKey);
  t.entries.emplace(dc, std::move(entry));
  return dc;
}

// Removes the entry when it is of one of the kinds; its callback runs after.
bool Remove(HDC dc, bool surfaceKind) {
  Entry removed;
  {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(dc);
    // A kind mismatch fails and leaves the entry in place. DeleteDC on a surface DC, or
    // ReleaseSurfaceDc on a bitmap or printer DC, returns false.
    if (it == t.entries.end() || (it->second.kind == winapi::DcKind::kSurface) != surfaceKind) return false;
    removed = std::move(it->second);
    t.entries.erase(it);
  }
  // Runs after the lock is released, so the callback may call these functions without deadlocking
  // on the non-recursive mutex.
  if (removed.release) removed.release(removed.releaseCtx);
  return true;
}

}  // namespace

BOOL DeleteDC(HDC dc) { return Remove(dc, false) ? TRUE : FALSE; }

namespace winapi {

HDC CreateSurfaceDc(const DcSurfaceInfo& surface, DcReleaseFn release, void* ctx) {
  if (!surface.pixels || surface.pitch < 1 || surface.width < 1 || surface.height < 1) return nullptr;
  Entry e;
  e.kind = DcKind::kSurface;
  e.surface = surface;
  e.release = release;
  e.releaseCtx = ctx;
  return Add(std::move(e));
}

bool ReleaseSurfaceDc(HDC dc) { return Remove(dc, true); }

namespace {

bool BitmapRows(HBITMAP bitmap, DcSurfaceInfo* surface) {
  BITMAP b{};
  // Only 24-bit bitmaps with addressable bits qualify. A CreateBitmap bitmap has null bmBits and
  // is refused, as is an unknown or deleted handle. A bmHeight of -100 (top-down) gives a height
  // of 100.
  if (GetObjectA(bitmap, sizeof b, &b) != sizeof b || !b.bmBits || b.bmBitsPixel != 24) return false;
  *surface = DcSurfaceInfo{b.bmBits, b.bmWidthBytes, b.bmWidth, b.bmHeight < 0 ? -b.bmHeight : b.bmHeight,
                           DcFormat::kRgb24};
  return true;
}

}  // namespace

HDC CreateBitmapDc(HBITMAP bitmap) {
  DcSurfaceInfo rows;
  // The rows are checked only here and are not stored.
  if (!BitmapRows(bitmap, &rows)) return nullptr;
  Entry e;
  e.kind = DcKind::kBitmap;
  e.bitmap = bitmap;
  return Add(std::move(e));
}

HDC CreatePrinterDc(const char* path) {
  // strnlen reads at most kMaxSpoolPath + 1 bytes, so an over-long path is refused without
  // scanning all of it.
  if (!path || !*path || strnlen(path, kMaxSpoolPath + 1) > kMaxSpoolPath) return nullptr;
  Entry e;
  e.kind = DcKind::kPrinter;
  e.spoolPath = path;
  return Add(std::move(e));
}

bool DcKindOf(HDC dc, DcKind* kind) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.entries.find(dc);
  if (it == t.entries.end() || !kind) return false;
  *kind = it->second.kind;
  return true;
}

bool DcSurface(HDC dc, DcSurfaceInfo* surface) {
  HBITMAP bitmap = nullptr;
  {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(dc);
    if (it == t.entries.end() || !surface || it->second.kind == DcKind::kPrinter) return false;
    if (it->second.kind == DcKind::kSurface) {
      *surface = it->second.surface;
      return true;
    }
    bitmap = it->second.bitmap;
  }
  // The bitmap's description is read afresh: it may have been deleted.
  return BitmapRows(bitmap, surface);
}

std::string DcSpoolPath(HDC dc) {
  Table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.entries.find(dc);
  // CreatePrinterDc refuses empty paths, so "" can only mean an unknown or non-printer DC.
  return it == t.entries.end() || it->second.kind != DcKind::kPrinter ? "" : it->second.spoolPath;
}

}  // namespace winapi
