// Picture files of the wavelet subcommands: packed U Y0 V Y1 pixels written
// as an RGB PNG (full-range BT.601) or as raw bytes.
#pragma once

#include <cstdint>
#include <string>

namespace brantel::tool {

// Writes width x height pixels of packed U Y0 V Y1 (rows of 2 * width
// bytes) as an 8-bit RGB PNG. Returns false with a message on failure.
bool WriteUyvyAsPng(const std::string& path, const uint8_t* uyvy, int width, int height, std::string* error);

// The RGB of one pixel from its Y, U and V bytes (full-range BT.601).
void Bt601ToRgb(int y, int u, int v, uint8_t rgb[3]);

}  // namespace brantel::tool
