// Changes of picture size: the Lanczos resampler for packed UYVY pictures
// (U Y0 V Y1), fast 2x enlargements, and the fixed reductions that make the
// small motion and search pictures for the client's analysis.
//
// Strides are in bytes. The caller's buffers must hold what each function
// writes; none of them checks sizes beyond what is noted. Any number of
// threads may resize different pictures at once.
#pragma once

#include <cstdint>

// Lanczos-3 resampling of a UYVY picture (both sizes at least 2 in each
// direction; smaller sizes return without writing). Equal sizes reproduce the
// picture. Widths are even; an odd destination width leaves its last column
// untouched.
void DLL_ResizeYUV(const std::uint8_t* src, int srcWidth, int srcHeight, int srcStride, std::uint8_t* dst,
                   int dstWidth, int dstHeight, int dstStride);

// UYVY enlarged 2x both ways: each source pair (U Y0 V Y1) becomes (U Y0 V m)
// (U m V Y1) with m = (Y0 + Y1) >> 1, on two output rows. Source rows are
// contiguous (srcStride is not read); the second output row is at dstStride
// rounded down to a multiple of 4.
void ResizeUp2_YUV422(const std::uint8_t* src, int width, int height, int srcStride, std::uint8_t* dst,
                      int dstStride);

// Planar 4:2:0 enlarged 2x: every sample s[i] becomes s[i], (s[i] + s[i + 1])
// >> 1 on two output rows; the last sample of a row is averaged with the next
// sample in memory, except at the end of a plane, where it is averaged with
// itself (nothing is read past the plane). Source rows are
// contiguous; the chroma destination stride is dstStride / 2. `unused` is not
// read.
void ResizeUp2_YUV420Planar(const std::uint8_t* srcY, const std::uint8_t* srcU, const std::uint8_t* srcV, int width,
                            int height, int unused, std::uint8_t* dstY, std::uint8_t* dstU, std::uint8_t* dstV,
                            int dstStride);

// The 88-pixel-wide UYVY motion picture (rows of 176 bytes, contiguous) of a
// picture 176, 352 or 720 pixels wide; see MotionPictureRows() for the rows
// written. Narrower pictures and other widths write nothing.
void DLL_ScaleYUVtoMotion(const std::uint8_t* src, int width, int height, std::uint8_t* dst);
// Rows DLL_ScaleYUVtoMotion writes for a picture of this size (0: none).
int MotionPictureRows(int width, int height);

// The half-width UYVY search picture: one output row per source row for
// heights 288 and 243, else one per pair of source rows (720-wide source).
void DLL_ScaleYUVtoNeuralSearch(const std::uint8_t* src, int width, int height, std::uint8_t* dst);

// Box-averaged planar reduction of a UYVY picture (contiguous rows).
void Field422toMotionImage(const std::uint8_t* src, int width, int height, std::uint8_t* dstY, std::uint8_t* dstU,
                           std::uint8_t* dstV);
