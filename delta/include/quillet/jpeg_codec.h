// Baseline JPEG compression of pictures in memory, for three layouts:
//   type 0  width x height x 2 bytes taken as width x height/2 pixels of 4
//           bytes: four components, no colour conversion, no subsampling;
//   type 1  packed 4:2:2, 2 bytes per pixel, in the byte order Y0 U Y1 V
//           (luma in the even bytes): YCbCr 4:2:2; decoding puts every byte
//           back in its place;
//   type 2  24-bit BGR pixels, no row padding: YCbCr with the default
//           subsampling.
// Compressed streams are at most 100000 bytes: a picture whose stream would
// be larger fails. Every call of every object is serialised by one
// library-wide lock.
#pragma once

#include <cstddef>

#include "api.h"

class QUILLET_API JPEGCodec {
 public:
  static constexpr int kMaxStreamBytes = 100000;

  JPEGCodec();
  ~JPEGCodec();

  bool Compress(unsigned char* picture, int width, int height, unsigned char* jpeg, int& jpegSize, int type);
  // The picture size comes from the stream; picture must hold it.
  bool Decompress(unsigned char* jpeg, int jpegSize, unsigned char* picture, int& width, int& height, int type);
  // As above, failing (without writing) when the stream's picture needs more
  // than pictureCapacity bytes.
  bool Decompress(unsigned char* jpeg, int jpegSize, unsigned char* picture, int& width, int& height, int type,
                  size_t pictureCapacity);

  // Bytes of a picture of the type (0 for an unknown type or bad size).
  static size_t PictureBytes(int width, int height, int type);

  int m_quality = 75;
};

// Failures as the Delta coders report them.
struct QUILLET_API EJPEGCompress {};
struct QUILLET_API EJPEGDecompress {};
