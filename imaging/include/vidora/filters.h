// Picture filters of the Vidora library: brightness, contrast, sharpening,
// colour removal, luma histogram equalisation and matching, distribution bars,
// the automatic luma stretch and a planar convolution.
//
// Pictures are changed in place unless a destination is named.
//   UYVY pictures: rows of exactly 2*width bytes, luma of pixel x at byte
//     2x+1, the chroma byte sharing its 16-bit word at byte 2x.
//   Planar 4:2:0 pictures: Y plane width x height, U and V planes
//     (width/2) x (height/2), rows back to back.
// A null picture, a zero width or height, and (brightness, contrast) a zero
// value leave the picture unchanged. Selections are clipped to the picture;
// an empty one changes nothing. Brightness is clamped to -255..255, contrast
// to -100..100, sharpening to at most 100.
//
// Sharpening of UYVY pictures, the histogram count and the luma stretch depend
// on the processor's MMX extensions (winapi::GetCpuFeatures().mmxExt), read at
// each call; BRANTEL_CPU=plain gives the plain-processor results.
#pragma once

#include "winapi/types.h"

void BrightnessFilter(unsigned char* image, int width, int height, int value);
void RectBrightnessFilter(unsigned char* image, int width, int height, int value, const RECT* selection);
void BrightnessFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                            int height, int value);
void RectBrightnessFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                                int height, int value, const RECT* selection);

void ContrastFilter(unsigned char* image, int width, int height, int value);
void RectContrastFilter(unsigned char* image, int width, int height, int value, const RECT* selection);
void ContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width, int height,
                          int value);
void RectContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                              int height, int value, const RECT* selection);

void BrightnessContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                                    int height, int brightness, int contrast);
void RectBrightnessContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane,
                                        int width, int height, int brightness, int contrast,
                                        const RECT* selection);

// SrcImage and DstImage may be the same picture.
void SharpenFilter(const unsigned char* SrcImage, int width, int height, unsigned char* DstImage, int value);
// DstImage is a work picture of the same size; the result lands in SrcImage.
void RectSharpenFilter(unsigned char* SrcImage, int width, int height, unsigned char* DstImage, int value,
                       const RECT* selection);
// U and V are copied when both pointers of a pair are given.
void SharpenFilterPlanar(const unsigned char* YSrc, const unsigned char* USrc, const unsigned char* VSrc, int width,
                         int height, unsigned char* YDest, unsigned char* UDest, unsigned char* VDest, int value);
void SharpenFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width, int height,
                         int value);

void RemoveChromaFilter(unsigned char* image, int width, int height);
void RectRemoveChromaFilter(unsigned char* image, int width, int height, const RECT* selection);
void RemoveChromaFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                              int height);
void RectRemoveChromaFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                                  int height, const RECT* selection);

void LumaHistogramFilter(unsigned char* image, int width, int height);
// histogram: 256 counters, cleared and filled.
void BuildLumaHistogramFilter(const unsigned char* image, int width, int height, unsigned int* histogram);
// histogram: the 256-level target; a target whose total is below the
// picture's pixel count maps the uncovered levels to 255.
void ForceLumaHistogramFilter(unsigned char* image, int width, int height, const unsigned int* histogram);

void LumaDistroVisualizer(unsigned char* image, int width, int height);
void ChromaUDistroVisualizer(unsigned char* image, int width, int height);
void ChromaVDistroVisualizer(unsigned char* image, int width, int height);

void DynamicExtFilter(unsigned char* image, int width, int height, int value);

// kernel: (2*radius+1)^2 floats row by row. rect: all zero = whole picture.
// planes: bit 0 luma, bit 1 U, bit 2 V. Returns 0.
int DLL_ConvolvePlanarImg(const unsigned char* srcY, const unsigned char* srcU, const unsigned char* srcV, int width,
                          int height, unsigned char* dstY, unsigned char* dstU, unsigned char* dstV,
                          const float* kernel, int radius, RECT rect, int passes, int planes, bool normalise);
