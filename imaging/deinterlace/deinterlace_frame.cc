// The motion-adaptive deinterlacer: f1's rows pass into the frame unchanged,
// and each missing row is filled from the other-parity fields (f2, f4) where
// the picture is still, or from f1's rows above and below where it moves (the
// decision per 4-byte group is in deinterlace_rows.h).
//
// Frame rows (H field rows):
//   topField false: row 0 = f2 row 0; row 2k + 1 = f1 row k;
//                   row 2k + 2 = interpolated k from f2/f4 row k + 1.
//   topField true:  row 2k = f1 row k; row 2k + 1 = interpolated k from
//                   f2/f4 row k; row 2H - 1 = f2 row H - 1.
// Interpolated row k (k < H - 1) also uses f1 and f3 rows k and k + 1.
//
// The frame is written with ordinary stores: non-temporal stores measured
// about 1.5 times slower for a 720 x 576 frame, which stays in the cache
// for whoever takes it next.
#include <cstring>

#include "deinterlace/deinterlace_kernels.h"
#include "vidora/deinterlace.h"

namespace brantel::vidora {

void DeinterlacePlane(const DeinterlaceKernels& k, std::uint8_t* dst, const std::uint8_t* f1, const std::uint8_t* f2,
                      const std::uint8_t* f3, const std::uint8_t* f4, bool topField, std::size_t rowBytes, int rows) {
  if (rowBytes == 0 || rows <= 0) return;
  const auto interpolate = k.deinterlace;
  auto row = [rowBytes](const std::uint8_t* plane, int i) { return plane + static_cast<std::size_t>(i) * rowBytes; };
  auto out = [dst, rowBytes](int i) { return dst + static_cast<std::size_t>(i) * rowBytes; };
  // Frame rows of f1, of the first or last f2 row, and of the interpolated rows.
  const int keptOffset = topField ? 0 : 1;
  const int interpolatedOffset = topField ? 1 : 2;
  const int otherRowShift = topField ? 0 : 1;
  if (topField) std::memcpy(out(2 * rows - 1), row(f2, rows - 1), rowBytes);
  else std::memcpy(out(0), row(f2, 0), rowBytes);
  // Each f1 row is copied just before the interpolated row below it, which
  // reads it again while it is still in the first-level cache: one pass over
  // the fields instead of a copy pass and an interpolation pass (measured 6%
  // faster at 720 x 576 and 18% at 1920 x 1080).
  std::memcpy(out(keptOffset), row(f1, 0), rowBytes);
  for (int k = 0; k + 1 < rows; ++k) {
    std::memcpy(out(2 * (k + 1) + keptOffset), row(f1, k + 1), rowBytes);
    const int j = k + otherRowShift;
    interpolate(row(f1, k), row(f1, k + 1), row(f3, k), row(f3, k + 1), row(f2, j), row(f4, j),
                out(2 * k + interpolatedOffset), static_cast<int>(rowBytes));
  }
}

}  // namespace brantel::vidora

using brantel::vidora::Deinterlace;
using brantel::vidora::DeinterlacePlane;

extern "C" {

void DeinterlaceFrame(std::uint8_t* dst, const std::uint8_t* f1, const std::uint8_t* f2, const std::uint8_t* f3,
                      const std::uint8_t* f4, bool topField, int width, int fieldHeight) {
  if (width <= 0) return;
  DeinterlacePlane(Deinterlace(), dst, f1, f2, f3, f4, topField, 2 * static_cast<std::size_t>(width), fieldHeight);
}

// Each plane on its own. A chroma field plane has fieldHeight / 2 rows, so it
// gets fieldHeight / 2 - 1 interpolated rows; for an odd fieldHeight that is
// one fewer than (fieldHeight - 1) / 2, which would read a row past the field.
void DeinterlaceFramePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* f1Y,
                            const std::uint8_t* f1U, const std::uint8_t* f1V, const std::uint8_t* f2Y,
                            const std::uint8_t* f2U, const std::uint8_t* f2V, const std::uint8_t* f3Y,
                            const std::uint8_t* f3U, const std::uint8_t* f3V, const std::uint8_t* f4Y,
                            const std::uint8_t* f4U, const std::uint8_t* f4V, bool topField, int width,
                            int fieldHeight) {
  if (width <= 0 || fieldHeight <= 0) return;
  const std::size_t chromaBytes = static_cast<std::size_t>(width / 2);
  DeinterlacePlane(Deinterlace(), dstY, f1Y, f2Y, f3Y, f4Y, topField, static_cast<std::size_t>(width), fieldHeight);
  DeinterlacePlane(Deinterlace(), dstU, f1U, f2U, f3U, f4U, topField, chromaBytes, fieldHeight / 2);
  DeinterlacePlane(Deinterlace(), dstV, f1V, f2V, f3V, f4V, topField, chromaBytes, fieldHeight / 2);
}

}  // extern "C"
