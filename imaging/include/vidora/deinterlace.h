// Building full frames from interlaced fields (half-height pictures of the
// even or odd lines), for packed UYVY and planar 4:2:0 pictures.
//
// Fields are width x fieldHeight pixels with contiguous rows (UYVY rows of
// 2 * width bytes; planar Y rows of width bytes, U and V planes of width / 2 x
// fieldHeight / 2); frames have the same layout with 2 * fieldHeight rows.
// The functions check no arguments (non-positive sizes do nothing) and keep
// no state. Any width is handled exactly; nothing is written outside the frame.
#pragma once

#include <cstdint>

extern "C" {

// Frame row 2i = fieldA row i, row 2i + 1 = fieldB row i.
void WeaveFrame(std::uint8_t* dst, const std::uint8_t* fieldA, const std::uint8_t* fieldB, int width,
                int fieldHeight);

// Luma woven; chroma rows 2i and 2i + 1 both take field a's chroma row i
// (bU and bV are not read).
void WeaveFramePlanarFast(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* aY,
                          const std::uint8_t* aU, const std::uint8_t* aV, const std::uint8_t* bY,
                          const std::uint8_t* bU, const std::uint8_t* bV, int width, int fieldHeight);

// Luma woven; chroma rows 2i and 2i + 1 both take the rounded average
// (x + y + 1) >> 1 of a's and b's chroma rows i.
void WeaveFramePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* aY,
                      const std::uint8_t* aU, const std::uint8_t* aV, const std::uint8_t* bY, const std::uint8_t* bU,
                      const std::uint8_t* bV, int width, int fieldHeight);

// Motion-adaptive frame from four fields: f1 (kept), f2 (other parity, fills
// the gaps), f3 (the field of f1's parity before f1), f4 (the field of f2's
// parity before f2). topField false: f1's rows are the odd frame rows;
// true: the even rows.
void DeinterlaceFrame(std::uint8_t* dst, const std::uint8_t* f1, const std::uint8_t* f2, const std::uint8_t* f3,
                      const std::uint8_t* f4, bool topField, int width, int fieldHeight);

// The same per plane (luma rows of width bytes, chroma rows of width / 2).
void DeinterlaceFramePlanar(std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV, const std::uint8_t* f1Y,
                            const std::uint8_t* f1U, const std::uint8_t* f1V, const std::uint8_t* f2Y,
                            const std::uint8_t* f2U, const std::uint8_t* f2V, const std::uint8_t* f3Y,
                            const std::uint8_t* f3U, const std::uint8_t* f3V, const std::uint8_t* f4Y,
                            const std::uint8_t* f4U, const std::uint8_t* f4V, bool topField, int width,
                            int fieldHeight);

}  // extern "C"
