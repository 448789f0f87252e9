// One independently decodable piece of a picture: a field of an interlaced
// frame, or a tile of a picture cut into a grid. Passed in arrays; the caller
// fills the first three fields, the decoder the rest.
#pragma once

namespace brantel {

// Every field is one machine word: 32 bits on the original 32-bit build, so
// the record widens naturally to 64-bit words (pointers and unsigned long)
// here. Nothing stores it in a file.
struct VideoSlice {
  // Low byte: column index of the tile; next byte: row index; the upper bits
  // are not read.
  unsigned long position = 0;
  void* data = nullptr;    // compressed data of the slice
  unsigned long size = 0;  // its length in bytes

  // Decoded planes in memory owned by the decoder, valid until its next
  // call. A slice whose y stays null produced no picture.
  unsigned char* y = nullptr;
  unsigned char* u = nullptr;
  unsigned char* v = nullptr;
  unsigned long ySize = 0;
  unsigned long uSize = 0;
  unsigned long vSize = 0;
  unsigned long yStride = 0;  // bytes from one line to the next
  unsigned long uStride = 0;
  unsigned long vStride = 0;
  unsigned long width = 0;   // decoded width in pixels
  unsigned long height = 0;  // decoded height in lines

  unsigned Column() const { return position & 0xFF; }
  unsigned Row() const { return (position >> 8) & 0xFF; }

  // Copies the decoded Y, U and V planes, sizes and strides into three
  // entries of a DecodePlanar result (planes, sizes and strides at the same
  // index). False, with nothing copied, when a size does not fit an int.
  bool ToPlaneEntries(unsigned char** planes, int* sizes, unsigned long* strides) const;
};

}  // namespace brantel
