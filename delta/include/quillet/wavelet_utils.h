// Conversions of wavelet images (key streams) run by the library's own
// wavelet engine, and small helpers. Every conversion holds the library lock
// and uses the library's one 4000000-byte work area, so conversions never
// run in parallel within a process. Sources are untrusted: nothing is read
// beyond the given length.
#pragma once

#include <cstddef>

#include "api.h"

// Decodes a wavelet image of a width x height field (720 x 288 or 243) into
// packed 4:2:2 pixels U Y0 V Y1. outWidth (720, 360, 176 or 88) and
// outHeight are first rounded down to multiples of 8; a height above the
// field height + 10 line-doubles the field to a frame. On return they hold
// the output size. Returns dst (also when the stream ended early: the
// picture then holds what was decoded), or null for a null dst, a picture
// the geometry refuses, an invalid header or a caught fault.
QUILLET_API void* ConvertWL2YUV(void* src, unsigned long length, unsigned short width, unsigned short height,
                                void* dst, unsigned short& outWidth, unsigned short& outHeight, bool lumaOnly);

// Decodes a 720-wide field into its place in a frame of 720 x 576 (486 with
// ntsc), rows 1440 bytes apart: a 0x40 field on the odd rows, a 0x41 field
// on the even ones (*isFirstField receives 1 for 0x40). With thumbnail, a
// 24 x 18 picture (rows 48 bytes apart) of which the low bands fill the
// left 16 x 18. Returns the bytes of the output (829440, 699840 or 864;
// with a null dst the size of the field picture), 0 on failure.
QUILLET_API int ConvertWL2YUV2(void* src, int length, void* dst, int* isFirstField, int thumbnail, bool ntsc);

// Re-quantises a wavelet image for a target size (720 x 288) with the
// perceptual rate model (0.4 bits per pixel): dst receives a key stream of
// at most 1000000 bytes and dstLength its size. Returns dst, null on failure
// (dstLength 0).
QUILLET_API void* ConvertWL2WL(void* src, unsigned long length, int width, int height, void* dst,
                               unsigned long& dstLength);

// Copies a key stream, replacing the segments of the bands a smaller picture
// does not need by empty segments: bands 0 to 11 for width 176, 0 to 2 for
// 360, none otherwise. The copy is never longer than the source: dst needs
// length bytes.
QUILLET_API void RemoveWaveletBlocks(unsigned char* src, int length, unsigned char* dst, int& dstLength, int width);

// Packed 4:2:2 (U Y0 V Y1) to 32-bit pixels 0xYYRRGGBB; strides in pixels.
QUILLET_API void ConvertYUV2RGB(unsigned int* rgb, int rgbStride, unsigned int* yuv, long yuvStride, long width,
                                long height);

// 32-byte aligned blocks; the underlying allocation's address is kept just
// before the block (8 bytes on this 64-bit build).
QUILLET_API unsigned char* AlignedMalloc(int size);
QUILLET_API void AlignedFree(unsigned char* p);

QUILLET_API bool isSSEAvailable();
QUILLET_API bool isSSE2Available();
QUILLET_API bool isISSEAvailable();
QUILLET_API bool is3DNowAvailable();

// Kept for callers of the library's first interface: true, nothing else.
QUILLET_API bool OpenDelta();
QUILLET_API bool CloseDelta();

// Decodes wavelet images to one of the Delta codec's picture sizes:
// 720 x 288 (code 0; 486 and 576 rows are accepted as code 0 too),
// 360 x 288 (1), 176 x 144 (2), 88 x 72 (3), from a 720 x 288 or 720 x 243
// field. Throws EUnsupportedResolution for other sizes and
// EWaveletDecompressor when an image cannot be decoded.
class QUILLET_API WaveletDecompressor {
 public:
  WaveletDecompressor(int width, int height, int sourceWidth, int sourceHeight);

  // dst holds outputWidth() x outputHeight() x 2 bytes.
  void Decompress(unsigned char* src, int length, unsigned char* dst);

  int outputWidth() const { return m_width; }
  int outputHeight() const { return m_height; }
  int resolution() const { return m_resolution; }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_sourceWidth = 0;
  int m_sourceHeight = 0;
  int m_resolution = 0;
  int m_lineDoubling = 0;
  int m_scaleCount = 0;
};

struct QUILLET_API EUnsupportedResolution {};
struct QUILLET_API EWaveletDecompressor {};
