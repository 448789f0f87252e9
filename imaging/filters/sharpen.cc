// Sharpening of UYVY pictures and of the Y plane of planar pictures. The
// first and last rows, and the first and last 4 pixels of every row, are
// copied; the rest is computed from the source by the sharpen row kernels.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "filters/filters_unit.h"
#include "filters/kernel_isa.h"
#include "filters/selection.h"
#include "filters/sharpen_kernels.h"
#include "vidora/filters.h"

using namespace brantel::vidora;

namespace {

constexpr const char* kUnit = kFiltersUnit;
constexpr int kEdgePixels = 4;

// One plane: rows [rowBegin, rowEnd) of dst computed from src (which may be
// dst itself), with `pixelBytes` bytes per pixel (2 for UYVY, 1 for Y).
// Rows outside 1 .. height-2 are copied. A separate destination is computed
// by the plane kernel in one call; in place, row by row from a copy of the
// row above. Returns false when the work rows for an in-place run cannot be
// allocated (dst is then unchanged).
bool SharpenRows(const std::uint8_t* src, std::uint8_t* dst, int width, int height, int pixelBytes, int rowBegin,
                 int rowEnd, SharpenRowFn kernel, SharpenPlaneFn plane, const SharpenWeights& w) {
  const long rowBytes = static_cast<long>(width) * pixelBytes;
  const bool inPlace = src == dst;
  const int x0 = kEdgePixels, x1 = width - kEdgePixels;
  const long edge = static_cast<long>(std::min(kEdgePixels, width)) * pixelBytes;
  if (!inPlace) {
    const int first = std::max(rowBegin, 1), last = std::min(rowEnd, height - 1);
    for (int y = rowBegin; y < rowEnd; ++y) {
      const std::uint8_t* cur = src + y * rowBytes;
      std::uint8_t* target = dst + y * rowBytes;
      if (y < first || y >= last || x0 >= x1) {
        std::memcpy(target, cur, rowBytes);
      } else {
        std::memcpy(target, cur, edge);
        std::memcpy(target + rowBytes - edge, cur + rowBytes - edge, edge);
      }
    }
    if (first < last && x0 < x1) plane(src, dst, rowBytes, first, last, x0, x1, w);
    return true;
  }
  std::vector<std::uint8_t> above, out;
  try {
    above.resize(rowBytes);
    out.resize(rowBytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (rowBegin >= 1) std::memcpy(above.data(), src + (rowBegin - 1) * rowBytes, rowBytes);
  for (int y = rowBegin; y < rowEnd; ++y) {
    const std::uint8_t* cur = src + y * rowBytes;
    std::uint8_t* target = dst + y * rowBytes;
    if (y == 0 || y == height - 1 || x0 >= x1) {
      std::memcpy(above.data(), cur, rowBytes);
      continue;
    }
    std::uint8_t* row = out.data();
    std::memcpy(row, cur, edge);
    std::memcpy(row + rowBytes - edge, cur + rowBytes - edge, edge);
    kernel(above.data(), cur, cur + rowBytes, row, x0, x1, w);
    std::memcpy(above.data(), cur, rowBytes);
    std::memcpy(target, row, rowBytes);
  }
  return true;
}

void CopyPlane(const std::uint8_t* src, std::uint8_t* dst, long bytes) {
  if (src != dst) std::memmove(dst, src, bytes);
}

// The nine-argument planar form without its trace lines.
void SharpenPlanar(const unsigned char* YSrc, const unsigned char* USrc, const unsigned char* VSrc, int width,
                   int height, unsigned char* YDest, unsigned char* UDest, unsigned char* VDest, int value) {
  const long chroma = static_cast<long>(width / 2) * (height / 2);
  if (USrc && UDest) CopyPlane(USrc, UDest, chroma);
  if (VSrc && VDest) CopyPlane(VSrc, VDest, chroma);
  if (value <= 0) {
    CopyPlane(YSrc, YDest, static_cast<long>(width) * height);
    return;
  }
  SharpenRows(YSrc, YDest, width, height, 1, 0, height, Sharpen().planar, Sharpen().planarPlane,
              SharpenWeightsFor(std::min(value, 100)));
}

}  // namespace

void SharpenFilter(const unsigned char* SrcImage, int width, int height, unsigned char* DstImage, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "SharpenFilter");
  VIDORA_STAT(kUnit, "SrcImage", SrcImage);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "DstImage", DstImage);
  VIDORA_STAT(kUnit, "value", value);
  if (!SrcImage || !DstImage || width <= 0 || height <= 0) return;
  if (value <= 0 || !HasMmxExtensions()) {
    CopyPlane(SrcImage, DstImage, 2L * width * height);
    return;
  }
  SharpenRows(SrcImage, DstImage, width, height, 2, 0, height, Sharpen().uyvy, Sharpen().uyvyPlane,
              SharpenWeightsFor(std::min(value, 100)));
}

void RectSharpenFilter(unsigned char* SrcImage, int width, int height, unsigned char* DstImage, int value,
                       const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectSharpenFilter");
  VIDORA_STAT(kUnit, "SrcImage", SrcImage);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "DstImage", DstImage);
  VIDORA_STAT(kUnit, "value", value);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  if (!SrcImage || !DstImage || width <= 0 || height <= 0 || value <= 0 || !HasMmxExtensions()) return;
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  const long rowBytes = 2L * width;
  // The work picture must not be the picture itself: the selection is
  // computed from the unchanged source.
  std::unique_ptr<std::uint8_t[]> own;
  std::uint8_t* work = DstImage;
  if (work == SrcImage) {
    own.reset(new (std::nothrow) std::uint8_t[rowBytes * height]);
    if (!own) return;
    work = own.get();
  }
  // Rows max(top, 1) .. min(height - 1, bottom) - 1 are computed, the first
  // and last rows copied when the selection touches them.
  int first = std::max(s.top, 1), last = std::min(height - 1, s.bottom);
  if (s.top == 0) std::memcpy(work, SrcImage, rowBytes);
  if (first < last)
    SharpenRows(SrcImage, work, width, height, 2, first, last, Sharpen().uyvy, Sharpen().uyvyPlane,
                SharpenWeightsFor(std::min(value, 100)));
  if (s.bottom == height && height > 1)
    std::memcpy(work + (height - 1) * rowBytes, SrcImage + (height - 1) * rowBytes, rowBytes);
  for (int y = s.top; y < s.bottom; ++y)
    std::memcpy(SrcImage + y * rowBytes + 2 * s.left, work + y * rowBytes + 2 * s.left, 2L * (s.right - s.left));
}

void SharpenFilterPlanar(const unsigned char* YSrc, const unsigned char* USrc, const unsigned char* VSrc, int width,
                         int height, unsigned char* YDest, unsigned char* UDest, unsigned char* VDest, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "SharpenFilterPlanar");
  VIDORA_STAT(kUnit, "YSrc", YSrc);
  VIDORA_STAT(kUnit, "USrc", USrc);
  VIDORA_STAT(kUnit, "VSrc", VSrc);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "YDest", YDest);
  VIDORA_STAT(kUnit, "UDest", UDest);
  VIDORA_STAT(kUnit, "VDest", VDest);
  VIDORA_STAT(kUnit, "value", value);
  if (!YSrc || !YDest || width <= 0 || height <= 0) return;
  SharpenPlanar(YSrc, USrc, VSrc, width, height, YDest, UDest, VDest, value);
}

void SharpenFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width, int height,
                         int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "SharpenFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  if (!Yplane || width <= 0 || height <= 0 || value < 1) return;
  const long size = static_cast<long>(width) * height;
  std::unique_ptr<std::uint8_t[]> temp(new (std::nothrow) std::uint8_t[size]);
  if (!temp) return;  // a failed allocation changes nothing
  SharpenPlanar(Yplane, nullptr, nullptr, width, height, temp.get(), nullptr, nullptr, value);
  if (height > 2) std::memcpy(Yplane + width, temp.get() + width, static_cast<long>(width) * (height - 2));
}
