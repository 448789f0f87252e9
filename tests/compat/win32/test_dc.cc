// The DC table: surface, bitmap and printer DCs, their descriptions and
// release; HDCs that are not (or no longer) DCs fail every call.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "winapi/dc.h"
#include "winapi/gdi.h"

namespace {

using winapi::DcFormat;
using winapi::DcKind;
using winapi::DcSurfaceInfo;

// Every call refuses an HDC that is not a DC.
void ExpectNoDc(HDC dc) {
  // For an HDC that is not a DC, DcSpoolPath returns an empty string, and both release calls
  // report failure.
  DcKind kind;
  DcSurfaceInfo info{};
  EXPECT_FALSE(winapi::DcKindOf(dc, &kind));
  EXPECT_FALSE(winapi::DcSurface(dc, &info));
  EXPECT_EQ(winapi::DcSpoolPath(dc), "");
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_FALSE(winapi::ReleaseSurfaceDc(dc));
}

// Counts how many times the release callback is invoked, through its context pointer.
struct ReleaseCount {
  int calls = 0;
  static void Count(void* ctx) { ++static_cast<ReleaseCount*>(ctx)->calls; }
};

// The surface describes a 40x32 YV12 image with a 64-byte pitch over a 64×48-byte buffer, and the
// DC reports back the same pointer and numbers. DeleteDC refuses a surface DC. Only
// ReleaseSurfaceDc runs the callback, and it does so once.
TEST(DcTable, SurfaceDcDescribesItsPixelsAndIsReleasedByItsSurface) {
  std::vector<std::uint8_t> pixels(64 * 48);
  ReleaseCount released;
  const DcSurfaceInfo surface{pixels.data(), 64, 40, 32, DcFormat::kYv12};
  HDC dc = winapi::CreateSurfaceDc(surface, &ReleaseCount::Count, &released);
  ASSERT_NE(dc, nullptr);
  DcKind kind;
  ASSERT_TRUE(winapi::DcKindOf(dc, &kind));
  EXPECT_EQ(kind, DcKind::kSurface);
  DcSurfaceInfo got{};
  ASSERT_TRUE(winapi::DcSurface(dc, &got));
  EXPECT_EQ(got.pixels, pixels.data());
  EXPECT_EQ(got.pitch, 64);
  EXPECT_EQ(got.width, 40);
  EXPECT_EQ(got.height, 32);
  EXPECT_EQ(got.format, DcFormat::kYv12);
  EXPECT_EQ(winapi::DcSpoolPath(dc), "");
  EXPECT_FALSE(DeleteDC(dc)) << "a surface DC is released by its surface";
  EXPECT_EQ(released.calls, 0);
  EXPECT_TRUE(winapi::ReleaseSurfaceDc(dc));
  EXPECT_EQ(released.calls, 1);
  ExpectNoDc(dc);
  EXPECT_EQ(released.calls, 1) << "a released DC releases nothing again";
}

// Each description lacks exactly one thing: the pixel pointer, the pitch, the width or the height.
TEST(DcTable, SurfaceDescriptionsWithoutPixelsAreRefused) {
  std::uint32_t pixel = 0;
  const DcSurfaceInfo bad[] = {
      {nullptr, 4, 1, 1, DcFormat::kXrgb8888},
      {&pixel, 0, 1, 1, DcFormat::kXrgb8888},
      {&pixel, 4, 0, 1, DcFormat::kXrgb8888},
      {&pixel, 4, 1, 0, DcFormat::kXrgb8888},
  };
  for (const DcSurfaceInfo& s : bad) EXPECT_EQ(winapi::CreateSurfaceDc(s, nullptr, nullptr), nullptr);
}

// The release callback may use the table: the entry has left it already.
TEST(DcTable, ReleaseCallbackMayCallTheTable) {
  std::uint32_t pixel = 0;
  struct Probe {
    HDC dc;
    bool stillThere = true;
  } probe{};
  // The callback queries the DC's kind while it is being released. A false result shows the entry
  // was removed before the callback ran.
  probe.dc = winapi::CreateSurfaceDc(DcSurfaceInfo{&pixel, 4, 1, 1, DcFormat::kXrgb8888},
                                     [](void* ctx) {
                                       auto* p = static_cast<Probe*>(ctx);
                                       DcKind kind;
                                       p->stillThere = winapi::DcKindOf(p->dc, &kind);
                                     },
                                     &probe);
  ASSERT_TRUE(winapi::ReleaseSurfaceDc(probe.dc));
  EXPECT_FALSE(probe.stillThere);
}

TEST(DcTable, BitmapDcGivesTheRowsOfA24BitBitmapThatOutlivesIt) {
  // The height is passed as -3, yet the DC reports a height of 3.
  HBITMAP bitmap = winapi::CreateDibBitmap(5, -3, 24);
  ASSERT_NE(bitmap, nullptr);
  BITMAP b{};
  ASSERT_EQ(GetObjectA(bitmap, sizeof b, &b), static_cast<int>(sizeof b));
  HDC dc = winapi::CreateBitmapDc(bitmap);
  ASSERT_NE(dc, nullptr);
  DcKind kind;
  ASSERT_TRUE(winapi::DcKindOf(dc, &kind));
  EXPECT_EQ(kind, DcKind::kBitmap);
  DcSurfaceInfo got{};
  ASSERT_TRUE(winapi::DcSurface(dc, &got));
  // The DC's pixels are the bitmap's own bits, as reported by GetObjectA.
  EXPECT_EQ(got.pixels, b.bmBits);
  EXPECT_EQ(got.pitch, 16);  // 15 bytes padded to 4
  EXPECT_EQ(got.width, 5);
  EXPECT_EQ(got.height, 3);
  EXPECT_EQ(got.format, DcFormat::kRgb24);
  // A bitmap DC is not a surface DC: ReleaseSurfaceDc refuses it and only DeleteDC ends it.
  EXPECT_FALSE(winapi::ReleaseSurfaceDc(dc));
  EXPECT_TRUE(DeleteDC(dc));
  ExpectNoDc(dc);
  EXPECT_EQ(GetObjectA(bitmap, sizeof b, &b), static_cast<int>(sizeof b)) << "the bitmap outlives its DC";

  // A DC left over after its bitmap is deleted can no longer describe its pixels, but it can still
  // be deleted.
  HDC orphan = winapi::CreateBitmapDc(bitmap);
  ASSERT_NE(orphan, nullptr);
  ASSERT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(winapi::DcSurface(orphan, &got)) << "the bitmap is gone";
  EXPECT_TRUE(DeleteDC(orphan));
}

TEST(DcTable, BitmapDcNeedsAnAddressable24BitBitmap) {
  HBITMAP thirtyTwo = winapi::CreateDibBitmap(4, 4, 32);
  HBITMAP deviceDependent = CreateBitmap(4, 4, 1, 24, nullptr);
  // The refused cases are a null handle, a 32-bit DIB, a device-dependent bitmap from
  // CreateBitmap, and an address that is not a bitmap handle.
  const HBITMAP cases[] = {nullptr, thirtyTwo, deviceDependent, reinterpret_cast<HBITMAP>(&thirtyTwo)};
  for (HBITMAP b : cases) EXPECT_EQ(winapi::CreateBitmapDc(b), nullptr);
  DeleteObject(thirtyTwo);
  DeleteObject(deviceDependent);
}

TEST(DcTable, PrinterDcNamesItsPageFileUntilDeleted) {
  HDC dc = winapi::CreatePrinterDc("/tmp/spool/page-0001.pdf");
  ASSERT_NE(dc, nullptr);
  DcKind kind;
  ASSERT_TRUE(winapi::DcKindOf(dc, &kind));
  EXPECT_EQ(kind, DcKind::kPrinter);
  EXPECT_EQ(winapi::DcSpoolPath(dc), "/tmp/spool/page-0001.pdf");
  DcSurfaceInfo got{};
  EXPECT_FALSE(winapi::DcSurface(dc, &got)) << "a page has no pixels";
  EXPECT_FALSE(winapi::ReleaseSurfaceDc(dc));
  EXPECT_TRUE(DeleteDC(dc));
  ExpectNoDc(dc);

  // A path one character over kMaxSpoolPath is refused, and so are an empty path and a null path.
  const std::string tooLong(winapi::kMaxSpoolPath + 1, 'p');
  EXPECT_EQ(winapi::CreatePrinterDc(tooLong.c_str()), nullptr);
  EXPECT_EQ(winapi::CreatePrinterDc(""), nullptr);
  EXPECT_EQ(winapi::CreatePrinterDc(nullptr), nullptr);
}

TEST(DcTable, MadeUpHdcsAreNoDcs) {
  std::uint32_t pixel = 0;
  HDC live = winapi::CreateSurfaceDc(DcSurfaceInfo{&pixel, 4, 1, 1, DcFormat::kXrgb8888}, nullptr, nullptr);
  // The made-up handles are null, one past a live handle, an arbitrary constant and a stack
  // address. The live DC stays valid throughout and is released at the end.
  const HDC cases[] = {
      nullptr,
      reinterpret_cast<HDC>(reinterpret_cast<std::uintptr_t>(live) + 1),
      reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0xDEADBEEF)),
      reinterpret_cast<HDC>(&pixel),
  };
  for (HDC dc : cases) {
    SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(dc));
    ExpectNoDc(dc);
  }
  EXPECT_TRUE(winapi::ReleaseSurfaceDc(live));
}

// The header must keep the 40-byte size and these field offsets, because the tests rely on it
// matching the bitmap file layout.
TEST(GdiRecords, BitmapInfoHeaderKeepsItsFileLayout) {
  EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biBitCount), 14u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biSizeImage), 20u);
  EXPECT_EQ(offsetof(BITMAPINFOHEADER, biClrImportant), 36u);
}

}  // namespace
