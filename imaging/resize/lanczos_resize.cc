// DLL_ResizeYUV: Lanczos-3 resampling of a UYVY picture, a vertical pass into
// a work picture, then a horizontal pass over pixel pairs. Weights are not
// renormalised; sums are 32-bit integers in 1/65536 units.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "resize/lanczos_rows.h"
#include "resize/lanczos_taps.h"
#include "vidora/resize.h"

namespace {

using brantel::vidora::kLanczosTaps;
using brantel::vidora::LanczosTaps;
using brantel::vidora::LanczosTapsFor;

void VerticalPass(const std::uint8_t* src, int srcHeight, long stride, int rowBytes, std::uint8_t* work,
                  int dstHeight) {
  const float factor = static_cast<float>(dstHeight - 1) / static_cast<float>(srcHeight - 1);
  const auto row = brantel::vidora::LanczosRows().vertical;
  for (int y = 0; y < dstHeight; ++y) {
    const LanczosTaps taps = LanczosTapsFor(y, factor, srcHeight);
    const std::uint8_t* rows[kLanczosTaps];
    for (int k = 0; k < kLanczosTaps; ++k) rows[k] = src + (taps.first + (k < taps.count ? k : 0)) * stride;
    row(work + y * stride, rows, taps.weights, rowBytes);
  }
}

void HorizontalPass(const std::uint8_t* work, long workStride, int srcWidth, int height, std::uint8_t* dst,
                    long dstStride, int dstWidth) {
  const float factor = static_cast<float>(dstWidth - 1) / static_cast<float>(srcWidth - 1);
  std::vector<LanczosTaps> taps(static_cast<std::size_t>(dstWidth) + 1);
  for (int x = 0; x <= dstWidth; ++x) taps[x] = LanczosTapsFor(x, factor, srcWidth);
  const auto row = brantel::vidora::LanczosRows().horizontal;
  for (int y = 0; y < height; ++y) row(dst + y * dstStride, work + y * workStride, taps.data(), dstWidth, srcWidth);
}

}  // namespace

void DLL_ResizeYUV(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStride, std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStride) {
  if (srcWidth < 2 || srcHeight < 2 || dstWidth < 2 || dstHeight < 2 || srcStride < 2 * srcWidth ||
      dstStride < 2 * dstWidth)
    return;
  // The work picture keeps the source's row layout for dstHeight rows.
  const long stride = srcStride;
  const std::size_t workBytes = static_cast<std::size_t>(std::max(srcStride, dstStride)) *
                                static_cast<std::size_t>(std::max(srcHeight, dstHeight));
  // Four bytes of slack: the last pixel of an odd width reads its whole pair.
  std::uint8_t* work = new (std::nothrow) std::uint8_t[workBytes + 4]();
  if (!work) return;
  VerticalPass(src, srcHeight, stride, 2 * srcWidth, work, dstHeight);
  if (dstWidth == srcWidth) {
    // Factor 1: the horizontal pass would reproduce the rows.
    if (srcStride == dstStride)
      std::memcpy(dst, work, static_cast<std::size_t>(dstHeight) * dstStride);
    else
      for (int y = 0; y < dstHeight; ++y)
        std::memcpy(dst + static_cast<long>(y) * dstStride, work + y * stride, 2 * static_cast<std::size_t>(dstWidth));
  } else {
    HorizontalPass(work, stride, srcWidth, dstHeight, dst, dstStride, dstWidth);
  }
  delete[] work;
}
