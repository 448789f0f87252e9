// Picture files of the tool: reading PNG, PPM/PGM, Y4M and raw UYVY files
// into one 4:2:2 field, converting packed UYVY output to RGB, and writing
// PNG files. YUV is full-range BT.601 throughout (RGB input is converted to
// it, YUV input keeps its levels). Scaling uses libswscale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brantel::tool {

// Planar 4:2:2 with 8-bit video levels: Y of width x height, U and V of
// (width + 1) / 2 x height, each plane packed row after row.
struct YuvField {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> y, u, v;
  int chromaWidth() const { return (width + 1) / 2; }
};

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes per pixel, rows packed
};

struct FieldRequest {
  bool ntsc = false;         // 720 x 486 frames, 720 x 243 fields (else 576 and 288)
  bool secondField = false;  // take the odd rows of a frame (else the even rows)
};

// Reads a picture file (PNG, PPM/PGM, Y4M first frame, raw UYVY of a 720-wide
// frame or field recognised by its size) and makes a field of it: a 720 x 288
// (243) picture is used as is, a 720 x 576 (486) frame gives the requested
// field, any other size is first scaled to 720 x 576 (486). Returns false
// with a one-line message in *error for unreadable or unsupported files.
bool ReadPictureField(const std::string& path, const FieldRequest& request, YuvField* out, std::string* error);

// The same for a file's bytes already in memory; name stands for the path
// (in messages, and its extension marks raw UYVY).
bool ReadPictureFieldFromBytes(const std::string& name, const std::vector<uint8_t>& bytes,
                               const FieldRequest& request, YuvField* out, std::string* error);

// The RGB of one pixel from its Y, U and V bytes (full-range BT.601).
void Bt601ToRgb(int y, int u, int v, uint8_t rgb[3]);

// Converts packed 4:2:2 (byte order U Y0 V Y1; rows `stride` bytes apart)
// to RGB, each pixel pair sharing its U and V.
RgbPicture UyvyToRgb(const uint8_t* uyvy, int width, int height, ptrdiff_t stride);

// Converts a field to RGB, repeating every row when lineDouble (to show a
// field with the proportions of its frame).
RgbPicture FieldToRgb(const YuvField& field, bool lineDouble);

// Writes an RGB picture as a PNG file; false with *error set on failure.
bool WritePng(const std::string& path, const RgbPicture& picture, std::string* error);

// Writes width x height pixels of packed U Y0 V Y1 (rows of 2 * width
// bytes) as an 8-bit RGB PNG. Returns false with a message on failure.
bool WriteUyvyAsPng(const std::string& path, const uint8_t* uyvy, int width, int height, std::string* error);

}  // namespace brantel::tool
