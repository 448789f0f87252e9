// Weaving two fields into a frame.
#include <cstring>

#include "deinterlace/deinterlace_kernels.h"
#include "vidora/deinterlace.h"

namespace {

// Frame rows 2i and 2i + 1 from rows i of a and b.
void WeavePlane(std::uint8_t* dst, const std::uint8_t* a, const std::uint8_t* b, std::size_t rowBytes, int rows) {
  // Rows zero or below do nothing; otherwise a's row lands on even frame rows and b's row on odd
  // ones.
  for (int i = 0; i < rows; ++i, a += rowBytes, b += rowBytes, dst += 2 * rowBytes) {
    std::memcpy(dst, a, rowBytes);
    std::memcpy(dst + rowBytes, b, rowBytes);
  }
}

// Chroma of a planar frame: frame rows 2i and 2i + 1 both from field row i,
// which is a's row or the rounded average of a's and b's.
void DoubleChromaRows(std::uint8_t* dst, const std::uint8_t* a, const std::uint8_t* b, std::size_t rowBytes,
                      int rows) {
  const auto average = brantel::vidora::Deinterlace().average;
  for (int i = 0; i < rows; ++i, a += rowBytes, dst += 2 * rowBytes) {
    // Without b, a's chroma row is used alone; with b, each byte is the rounded average, so 10 and
    // 13 give 12.
    if (b) {
      average(a, b, dst, static_cast<int>(rowBytes));
      b += rowBytes;
    } else {
      std::memcpy(dst, a, rowBytes);
    }
    // The second frame row is copied from dst itself, so it repeats whatever the first row just
    // received.
    std::memcpy(dst + rowBytes, dst, rowBytes);
  }
}

void WeavePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* aY,
                 const std::uint8_t* aU, const std::uint8_t* aV, const std::uint8_t* bY, const std::uint8_t* bU,
                 const std::uint8_t* bV, int width, int fieldHeight) {
  if (width <= 0 || fieldHeight <= 0) return;
  WeavePlane(dstY, aY, bY, static_cast<std::size_t>(width), fieldHeight);
  // Chroma planes take half the width and half the field rows: width 719 gives 359 bytes, and
  // fieldHeight 5 gives 2 chroma rows that fill 4 frame rows.
  const std::size_t chromaBytes = static_cast<std::size_t>(width / 2);
  DoubleChromaRows(dstU, aU, bU, chromaBytes, fieldHeight / 2);
  DoubleChromaRows(dstV, aV, bV, chromaBytes, fieldHeight / 2);
}

}  // namespace

extern "C" {

void WeaveFrame(std::uint8_t* dst, const std::uint8_t* fieldA, const std::uint8_t* fieldB, int width,
                int fieldHeight) {
  if (width <= 0 || fieldHeight <= 0) return;
  // Packed rows hold 2 bytes per pixel, so each row is 2 * width bytes.
  WeavePlane(dst, fieldA, fieldB, 2 * static_cast<std::size_t>(width), fieldHeight);
}

void WeaveFramePlanarFast(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* aY,
                          const std::uint8_t* aU, const std::uint8_t* aV, const std::uint8_t* bY,
                          const std::uint8_t*, const std::uint8_t*, int width, int fieldHeight) {
  // The b chroma pointers are ignored; null makes DoubleChromaRows use a's chroma alone.
  WeavePlanar(dstY, dstU, dstV, aY, aU, aV, bY, nullptr, nullptr, width, fieldHeight);
}

void WeaveFramePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* aY,
                      const std::uint8_t* aU, const std::uint8_t* aV, const std::uint8_t* bY, const std::uint8_t* bU,
                      const std::uint8_t* bV, int width, int fieldHeight) {
  WeavePlanar(dstY, dstU, dstV, aY, aU, aV, bY, bU, bV, width, fieldHeight);
}

}  // extern "C"
